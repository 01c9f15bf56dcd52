// Feeds arbitrary bytes to the reader of the remote storage's answer about one file. The input's first line is the
// file's name (a code and ".png"; the game asks only for plain names), the rest the answer. The answer is refused
// with one line, or gives the file's address in the bucket: the name and the token percent-encoded, nothing a
// server sent able to change where the address leads, within the address bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "services/network/Url.h"
#include "services/remote/RemoteAnswers.h"
#include "services/remote/RemoteRoot.h"

namespace {

constexpr std::string_view kBucket = "https://storage.example/v0/b/kalimor";

// Letters, digits, "-._~", and the percent of an escape: what EscapeUrlPart leaves in a part.
bool Escaped(std::string_view part) {
    for (const char c : part) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~' || c == '%';
        if (!plain) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    if (newline == std::string_view::npos) return 0;
    const std::string_view name = input.substr(0, newline), text = input.substr(newline + 1);
    if (!services::IsPlainFileName(name)) return 0;

    const services::RemoteLimits limits;
    const services::StorageAddress address = services::ReadStorageAddress(text, kBucket, name, limits);
    if (address.url.empty() == address.error.empty()) std::abort();  // an address or a reason, never both
    if (!address.error.empty()) {
        if (address.error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    if (address.url.size() > limits.addressBytes) std::abort();
    const std::string start = std::string(kBucket) + "/o/" + services::EscapeUrlPart(name) + "?alt=media";
    if (address.url.compare(0, start.size(), start) != 0) std::abort();
    std::string_view rest = std::string_view(address.url).substr(start.size());
    if (!rest.empty()) {
        constexpr std::string_view kToken = "&token=";
        if (rest.substr(0, kToken.size()) != kToken || !Escaped(rest.substr(kToken.size()))) std::abort();
    }
    return 0;
}
