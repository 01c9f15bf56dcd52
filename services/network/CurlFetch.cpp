#include "services/network/CurlFetch.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace services {

namespace {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using Multi = std::unique_ptr<CURLM, MultiDeleter>;

// What the callbacks share with the transfer.
struct Transfer {
    const FetchRequest* request;
    const std::stop_token* stop;
    std::string body;
    bool readDone = false;  // the one read of a firstReadOnly request has happened
    bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // std::min keeps the unsigned subtraction from wrapping. With maxBytes 4096 and 4000 bytes
    // held, room is 96: a further piece of 100 is refused whole.
    const size_t room = t.request->maxBytes - std::min(t.body.size(), t.request->maxBytes);
    if (t.request->firstReadOnly) {
        // One read: whatever this first piece holds, up to the bound; answering less than given ends the transfer.
        t.body.append(data, std::min(bytes, room));
        t.readDone = true;
        return 0;
    }
    if (bytes > room) {
        t.tooLarge = true;
        return 0;
    }
    t.body.append(data, bytes);
    return bytes;
}

// A non-zero return makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, which CurlFetch
// reports as "stopped".
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stop->stop_requested() ? 1 : 0;
}

// Sets an option, keeping the first failure.
template <class Value>
void Set(CURL* easy, CURLoption option, Value value, CURLcode* first) {
    // curl_easy_setopt is variadic, so Value must be the very type libcurl reads for the option: a
    // long such as 5L, or curl_off_t for the _LARGE options.
    const CURLcode code = curl_easy_setopt(easy, option, value);
    if (code != CURLE_OK && *first == CURLE_OK) *first = code;
}

std::string Describe(CURLcode code, const char* detail) {
    std::string text = curl_easy_strerror(code);
    if (detail && *detail) text += std::string(" (") + detail + ")";
    return text;
}

struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, HeaderListDeleter>;

// Every option of the request, in one place; the first option libcurl refuses, else CURLE_OK. `detail` and
// `headers` must outlive the transfer.
CURLcode Configure(CURL* e, const FetchRequest& request, Transfer& transfer, char* detail, HeaderList& headers) {
    CURLcode setup = CURLE_OK;
    Set(e, CURLOPT_URL, request.url.c_str(), &setup);
    Set(e, CURLOPT_PROTOCOLS_STR, "http,https", &setup);
    Set(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https", &setup);
    Set(e, CURLOPT_FOLLOWLOCATION, 1L, &setup);
    Set(e, CURLOPT_MAXREDIRS, 5L, &setup);
    Set(e, CURLOPT_NOSIGNAL, 1L, &setup);
    Set(e, CURLOPT_SSL_VERIFYPEER, 1L, &setup);
    Set(e, CURLOPT_SSL_VERIFYHOST, 2L, &setup);
    Set(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.limits.connect.count()), &setup);
    Set(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.limits.total.count()), &setup);
    Set(e, CURLOPT_LOW_SPEED_LIMIT, 1L, &setup);
    Set(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.limits.lowSpeed.count()), &setup);
    // A declared length over the bound is refused before the body comes; a chunked body is bounded in OnBody.
    Set(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.firstReadOnly ? 0 : request.maxBytes), &setup);
    Set(e, CURLOPT_USERAGENT, "Kalimor", &setup);
    Set(e, CURLOPT_WRITEFUNCTION, &OnBody, &setup);
    Set(e, CURLOPT_WRITEDATA, &transfer, &setup);
    Set(e, CURLOPT_XFERINFOFUNCTION, &OnProgress, &setup);
    Set(e, CURLOPT_XFERINFODATA, &transfer, &setup);
    Set(e, CURLOPT_NOPROGRESS, 0L, &setup);
    Set(e, CURLOPT_ERRORBUFFER, detail, &setup);
    if (!request.postType.empty()) {
        headers.reset(curl_slist_append(nullptr, ("Content-Type: " + request.postType).c_str()));
        Set(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.postBody.size()), &setup);
        Set(e, CURLOPT_POSTFIELDS, request.postBody.c_str(), &setup);
        Set(e, CURLOPT_HTTPHEADER, headers.get(), &setup);
    }
    return setup;
}

// Runs the transfers of `multi` until they end or a stop is asked for (then *stopped); their result.
CURLcode Perform(CURLM* multi, const std::stop_token& stop, bool* stopped) {
    CURLcode result = CURLE_OK;
    // Declared after the handles, so it is gone (and no wake-up can be running) before they are cleaned up.
    std::stop_callback wake(stop, [multi] { curl_multi_wakeup(multi); });
    int running = 1;
    while (running) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        if (!running) break;
        if (stop.stop_requested()) {
            *stopped = true;
            break;
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
        if (message->msg == CURLMSG_DONE) result = message->data.result;
    return result;
}

// The answer to a finished transfer, by what ended it.
engine::WebAnswer Answer(CURL* e, const FetchRequest& request, Transfer& transfer, CURLcode result, bool stopped,
                         const char* detail) {
    engine::WebAnswer answer;
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    answer.status = static_cast<int>(status);
    if (stopped || result == CURLE_ABORTED_BY_CALLBACK) {
        answer.error = "stopped";
    } else if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        answer.error = "the answer is larger than " + std::to_string(request.maxBytes) + " bytes";
    } else if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && transfer.readDone)) {
        answer.error = Describe(result, detail);
    }
    if (answer.error.empty()) answer.body = std::move(transfer.body);
    if (answer.error.empty() && answer.status == 0) answer.error = "no HTTP answer";
    return answer;
}

}  // namespace

CurlLibrary::CurlLibrary() {
    if (const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
        error_ = std::string("libcurl cannot start: ") + curl_easy_strerror(code);
}

CurlLibrary::~CurlLibrary() {
    // A failed curl_global_init must not be paired with a cleanup.
    if (error_.empty()) curl_global_cleanup();
}

engine::WebAnswer CurlFetch(const FetchRequest& request, const std::stop_token& stop) {
    engine::WebAnswer answer;
    Easy easy(curl_easy_init());
    Multi multi(curl_multi_init());
    if (!easy || !multi) {
        answer.error = "libcurl cannot make a request";
        return answer;
    }
    Transfer transfer{&request, &stop, {}, false, false};
    char detail[CURL_ERROR_SIZE] = "";
    HeaderList headers;
    if (const CURLcode setup = Configure(easy.get(), request, transfer, detail, headers); setup != CURLE_OK) {
        answer.error = "libcurl refuses the request: " + Describe(setup, nullptr);
        return answer;
    }
    if (curl_multi_add_handle(multi.get(), easy.get()) != CURLM_OK) {
        answer.error = "libcurl cannot start the request";
        return answer;
    }
    bool stopped = false;
    const CURLcode result = Perform(multi.get(), stop, &stopped);
    curl_multi_remove_handle(multi.get(), easy.get());
    return Answer(easy.get(), request, transfer, result, stopped, detail);
}

}  // namespace services
