#pragma once
// One HTTP GET (or POST) through libcurl, bounded in time and in size, and stoppable from another thread at once. Only http
// and https are spoken, redirects included (at most five); TLS certificates and host names are verified; libcurl
// raises no signals. The transfer runs on the calling thread through a multi handle, so a stop request wakes it
// (curl_multi_wakeup) instead of waiting for libcurl's next progress call.
#include <chrono>
#include <cstddef>
#include <stop_token>
#include <string>

#include "engine/net/NetworkStatusService.h"

namespace services {

struct FetchLimits {
    std::chrono::milliseconds connect{5000};  // until the connection (and TLS) is up
    std::chrono::milliseconds total{10000};   // the whole transfer
    // A transfer slower than one byte a second for this long is given up.
    std::chrono::seconds lowSpeed{5};
};

struct FetchRequest {
    std::string url;
    size_t maxBytes = 0;         // of the body; a larger body fails, unless firstReadOnly
    bool firstReadOnly = false;  // read the body once: the first bytes that arrive, at most maxBytes, then stop
    FetchLimits limits;
    // A POST of this body (of this content type) instead of a GET, when the type is given.
    std::string postBody = {};
    std::string postType = {};
};

// The status and the body read; `error` is set when no answer came or the body was larger than allowed.
engine::WebAnswer CurlFetch(const FetchRequest& request, const std::stop_token& stop);

// libcurl's process-wide set-up, held while one of these lives (libcurl counts them itself).
class CurlLibrary {
public:
    CurlLibrary();
    ~CurlLibrary();
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;
    // Empty when the set-up worked.
    const std::string& error() const { return error_; }

private:
    std::string error_;
};

}  // namespace services
