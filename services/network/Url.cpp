/*
 * Builds and takes apart address texts through libcurl's URL handles, so percent-encoding follows
 * its parser rather than string code here. Handles and returned texts are libcurl allocations,
 * which the two deleters release on each return path. Failure shows as an empty string from the
 * builders and as nullopt from the reader.
 */
#include "services/network/Url.h"

#include <curl/curl.h>

#include <memory>

namespace services {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using Text = std::unique_ptr<char, TextDeleter>;

}  // namespace

std::string EscapeUrlPart(std::string_view text) {
    // libcurl ignores the handle for escaping (7.82 on).
    const Text escaped(curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())));
    return escaped ? std::string(escaped.get()) : std::string();
}

bool IsHttpUrl(std::string_view url) { return url.starts_with("http://") || url.starts_with("https://"); }

std::string FileUrlOf(const std::filesystem::path& file) {
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_SCHEME, "file", 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PATH, file.generic_string().c_str(), CURLU_URLENCODE) != CURLUE_OK)
        return {};
    char* text = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) return {};
    const Text kept(text);
    // The returned std::string is built from the buffer before kept frees it.
    return text;
}

std::optional<std::filesystem::path> PathOfFileUrl(std::string_view url) {
    if (!url.starts_with("file://")) return std::nullopt;
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    // libcurl needs a terminated string, which a string_view does not promise, hence the copy.
    const std::string text(url);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return std::nullopt;
    char* host = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK) {
        const Text kept(host);
        if (host && *host && std::string_view(host) != "localhost") return std::nullopt;  // another machine's file
    }
    char* path = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_PATH, &path, CURLU_URLDECODE) != CURLUE_OK) return std::nullopt;
    const Text kept(path);
    std::filesystem::path file(path);
    if (!file.is_absolute()) return std::nullopt;
    return file;
}

}  // namespace services
