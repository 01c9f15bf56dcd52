#pragma once
// The resource store of the game's assets folder: every .svg and .png file below it is a sprite named by its path
// without the extension ("pictures/cat", "ui/panel"), every .ttf and .otf file in the font folders a font named by its
// file name without the extension ("NotoSansArabic-Bold"; the Regular style also answers to the family alone,
// "NotoSansArabic"), and the sounds of assets/sounds/ the audio clips (AudioClipLibrary: a sound that cannot be
// read, or is not there, is reported once and stays silent).
//
// Names are listed when the store is made; a sprite's pixel size is read from its file the first time it is asked
// for (librsvg for SVG: the document's width and height, else its view box; gdk-pixbuf for PNG), so a large picture
// set costs nothing at start. A file that cannot be read is reported once, through the sink, and answers a sprite
// marked damaged: the renderer draws a placeholder in its place, so a round with a broken picture stays playable
// (a name with no file at all is still no sprite).
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/backend/ResourceStore.h"
#include "engine/log/LineSink.h"

namespace engine {

class AssetStore final : public ResourceStore {
public:

    // Larger picture files are refused before they are parsed.
    static constexpr uintmax_t kMaxSpriteBytes = 8u << 20;
    // Folders of the assets folder that hold no sprites, skipped when listing.
    static constexpr std::string_view kSkippedFolders[] = {"scenes", "animators", "config", "sounds", "sponsors"};

    // Lists `assets` and the font folders now (a folder that does not exist holds nothing). Problems found now and
    // later go to `report` (null: nowhere).
    AssetStore(const std::filesystem::path& assets, const std::vector<std::filesystem::path>& fontDirs, LineSink report);

    const SpriteInfo* FindSprite(std::string_view name) const override;
    const FontInfo* FindFont(std::string_view name) const override;
    const AudioClipLibrary& clips() const override { return clips_; }
    const SpriteInfo* AddPicture(SpriteInfo picture) override;
    // For the runtime: lets an audio output decode the clips.
    AudioClipLibrary& clipLibrary() { return clips_; }

    std::vector<std::string> SpriteNames() const;
    std::vector<std::string> FontNames() const;

private:
    struct Sprite {
        SpriteInfo info;
        bool measured = false;
    };
    void ListSprites(const std::filesystem::path& assets);
    void ListFonts(const std::filesystem::path& dir);
    bool Measure(SpriteInfo& sprite, std::string* error) const;
    void Say(const std::string& line) const;

    LineSink report_;
    mutable std::map<std::string, Sprite, std::less<>> sprites_;  // measured on first use
    std::map<std::string, FontInfo, std::less<>> fonts_;
    AudioClipLibrary clips_;
};

}  // namespace engine
