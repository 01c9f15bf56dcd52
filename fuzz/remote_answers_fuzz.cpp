// Feeds arbitrary bytes to the readers of remote answers (the database's codes, the storage's answer about a file,
// a downloaded picture's header): each must refuse or accept, never crash, and what it accepts must keep its bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/resources/PngPicture.h"
#include "services/remote/RemoteAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const services::RemoteLimits limits;
    const services::DatabaseKeys keys = services::ReadDatabaseKeys(text, limits);
    if (keys.error.empty()) {
        if (keys.keys.size() > limits.maxKeys) std::abort();
        for (const auto& key : keys.keys)
            if (key.empty() || key.size() > limits.maxKeyBytes) std::abort();
    } else if (!keys.keys.empty()) {
        std::abort();
    }
    const services::StorageAddress address = services::ReadStorageAddress(text, "https://storage", "a.png", limits);
    if (address.error.empty() == address.url.empty() || address.url.size() > limits.addressBytes) std::abort();
    std::string why;
    const engine::PngLimits caps;
    if (const auto picture = engine::CheckPngPicture(text, caps, &why)) {
        if (picture->width > caps.maxSide || picture->height > caps.maxSide) std::abort();
    } else if (why.empty()) {
        std::abort();
    }
    return 0;
}
