#include "services/remote/DesktopWebFetch.h"

#include <algorithm>
#include <system_error>

#include "services/network/ReadyRequest.h"
#include "services/network/Url.h"
#include "services/remote/RemoteFetch.h"

namespace services {

namespace {

// The real place of a path, links followed, so "storage/../../etc" or a link out of the folder cannot pass.
std::filesystem::path RealPath(const std::filesystem::path& path) {
    std::error_code ec;
    // weakly_canonical accepts a path whose tail does not exist, so a missing file still gets a
    // path to compare; the error_code overload reports trouble without throwing.
    std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : real;
}

bool Inside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    // Compares whole path parts, not characters: for the folder /a/st, /a/st/x.png is inside,
    // /a/storage/x.png differs at the second name, and /a/st itself is not inside because nothing
    // follows the folder.
    const auto [end, at] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return end == folder.end() && at != file.end();
}

}  // namespace

DesktopWebFetch::DesktopWebFetch(std::vector<std::filesystem::path> localFolders, RemoteLimits limits)
    : limits_(limits) {
    for (const auto& folder : localFolders) localFolders_.push_back(RealPath(folder));
}

std::unique_ptr<engine::PendingRequest<engine::WebAnswer>> DesktopWebFetch::Get(const std::string& url,
                                                                                size_t maxBytes) {
    auto now = [](engine::WebAnswer answer) { return std::make_unique<ReadyRequest<engine::WebAnswer>>(answer); };
    if (url.size() > limits_.addressBytes) return now(engine::WebAnswer::Failure("the address is too long"));
    if (IsHttpUrl(url))
        return StartFetch<engine::WebAnswer>(url, maxBytes, limits_, [](engine::WebAnswer answer) { return answer; });
    if (const std::optional<std::filesystem::path> path = PathOfFileUrl(url)) {
        const std::filesystem::path real = RealPath(*path);
        for (const auto& folder : localFolders_)
            if (Inside(real, folder)) return now(ReadLocalFile(real, maxBytes));
        return now(engine::WebAnswer::Failure("the file is outside the storage's folder"));
    }
    return now(engine::WebAnswer::Failure("only http, https and the storage's own files are fetched"));
}

}  // namespace services
