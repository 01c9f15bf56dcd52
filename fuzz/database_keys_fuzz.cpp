// Feeds arbitrary bytes to the reader of the remote database's root, as the sponsor screen reads the codes: the
// answer is refused with one line or gives at most maxKeys codes of 1 to maxKeyBytes bytes each. Each code is then
// asked for its picture as the game asks, from a storage served by a local folder: a code is a plain key, never a
// path, so whatever it holds, an address it gets names a file directly inside that folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "services/network/Url.h"
#include "services/remote/RemoteAnswers.h"
#include "services/remote/RemoteRoot.h"
#include "services/remote/RestStorage.h"

namespace {

const std::filesystem::path kStorage = std::filesystem::path(KALIMOR_SOURCE_ASSETS) / "sponsors/storage";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const services::RemoteLimits limits;
    const services::DatabaseKeys keys = services::ReadDatabaseKeys(text, limits);
    if (!keys.error.empty()) {
        if (!keys.keys.empty() || keys.error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    if (keys.keys.size() > limits.maxKeys) std::abort();
    static services::RestStorage storage(
        services::RemoteRoot{.kind = services::RemoteRoot::Kind::Local, .address = {}, .local = kStorage}, limits);
    for (const std::string& key : keys.keys) {
        if (key.empty() || key.size() > limits.maxKeyBytes) std::abort();
        const std::string file = key + ".png";
        if (!services::IsPlainFileName(file)) continue;  // the game asks nothing for such a code
        const auto request = storage.RequestDownloadAddress(file);
        const auto address = request ? request->Poll() : std::nullopt;
        if (!address || address->url.empty() == address->error.empty()) std::abort();
        if (address->url.empty()) continue;
        const auto path = services::PathOfFileUrl(address->url);
        if (!path || path->parent_path() != kStorage || path->filename() != file) std::abort();
    }
    return 0;
}
