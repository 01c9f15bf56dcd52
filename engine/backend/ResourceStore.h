#pragma once
// The game's packaged things by name: sprites (pictures the renderer draws, with their size in pixels), fonts and
// audio clips. Names are paths under the assets folder without the extension, with '/' between folders:
// "pictures/cat" is assets/pictures/cat.svg, "ui/panel" assets/ui/panel.png; fonts go by family and style
// ("NotoSansArabic", "NotoSansArabic-Bold"); clips by file name ("click" is assets/sounds/click.ogg).
// engine/resources/AssetStore reads them from the assets folder; tests may answer from memory.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClipLibrary;

struct SpriteInfo {
    enum class Format : uint8_t { Svg, Png };
    std::string name;            // "pictures/cat"
    std::filesystem::path file;  // where the renderer reads it
    Format format = Format::Svg;
    int width = 0;               // its own size in pixels (an SVG's document size)
    int height = 0;
    // A picture that came at run time (a download) is held in memory instead of a file.
    std::shared_ptr<const std::string> bytes;
    // The file is there but cannot be read as a picture (its size is unknown): drawn as a placeholder, so the
    // thing that shows it keeps its place and the screen stays usable.
    bool damaged = false;
};

struct FontInfo {
    std::string name;            // "NotoSansArabic-Bold"
    std::filesystem::path file;  // a TrueType or OpenType file
};

class ResourceStore {
public:
    virtual ~ResourceStore() = default;
    // Null when no sprite (or font) has that name. A sprite whose file cannot be read is still found, marked
    // damaged (the store logs why, once).
    virtual const SpriteInfo* FindSprite(std::string_view name) const = 0;
    virtual const FontInfo* FindFont(std::string_view name) const = 0;
    // Every audio clip; its Find answers a clip by name.
    virtual const AudioClipLibrary& clips() const = 0;

    // Keeps a picture that came at run time (already checked: see engine/resources/PngPicture.h) as a sprite under
    // `picture.name`, which must be new: a name is never given two pictures, since drawn textures are kept by name.
    // Null when this store keeps no run-time pictures or the name is taken.
    virtual const SpriteInfo* AddPicture(SpriteInfo) { return nullptr; }

protected:
    ResourceStore() = default;
    ResourceStore(const ResourceStore&) = default;
    ResourceStore& operator=(const ResourceStore&) = default;
};

}  // namespace engine
