#pragma once
// The desktop web fetch: http and https over libcurl, on a worker thread of the request's own, bounded in time and
// bytes and stopped when the request is dropped; file:// addresses only inside the folders it is given (the local
// storage's), read at once. Any other address is refused.
#include <filesystem>
#include <vector>

#include "services/network/CurlFetch.h"
#include "services/remote/RemoteLimits.h"
#include "services/remote/WebFetch.h"

namespace services {

class DesktopWebFetch final : public WebFetch {
public:
    DesktopWebFetch(std::vector<std::filesystem::path> localFolders, RemoteLimits limits);
    std::unique_ptr<engine::PendingRequest<engine::WebAnswer>> Get(const std::string& url, size_t maxBytes) override;

private:
    std::vector<std::filesystem::path> localFolders_;
    CurlLibrary curl_;  // libcurl set up before any worker thread uses it
    RemoteLimits limits_;
};

}  // namespace services
