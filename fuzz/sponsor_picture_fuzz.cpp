// Feeds arbitrary bytes to the path a sponsor's picture takes from the download to pixels: the header check with the
// sponsor screen's limits, then, for what it lets through, the desktop renderer's decoder, as the picture is kept
// in memory and drawn. A picture is refused with one line at either step, or it decodes to exactly the size its
// header claimed; no input may crash, hang or take more memory than the caps allow (the fuzzer runs this target with
// a tight memory limit and time-out).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/sdl/PictureDecoder.h"
#include "engine/resources/PngPicture.h"
#include "game/online/SpecialCodesManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bytes = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
    std::string why;
    const std::optional<engine::PngSize> header =
        engine::CheckPngPicture(*bytes, game::SpecialCodesManager::kPictureLimits, &why);
    if (!header) {
        if (why.empty() || why.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    const auto& limits = game::SpecialCodesManager::kPictureLimits;
    if (header->width < 1 || header->height < 1 || header->width > limits.maxSide || header->height > limits.maxSide ||
        static_cast<long long>(header->width) * header->height > limits.maxPixels)
        std::abort();

    engine::SpriteInfo sprite;
    sprite.name = "downloads/sponsor-1";
    sprite.format = engine::SpriteInfo::Format::Png;
    sprite.width = header->width;
    sprite.height = header->height;
    sprite.bytes = std::move(bytes);
    std::string error;
    const engine::sdl::SurfacePtr pixels =
        engine::sdl::PictureDecoder::Decode(sprite, {sprite.width, sprite.height}, &error);
    if (!pixels) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (pixels->w != header->width || pixels->h != header->height) std::abort();
    return 0;
}
