/*
 * Fills two name-keyed maps when the store is built, one from the pictures below the assets folder
 * and one from the font folders, then answers lookups from them. A listed sprite starts with only
 * its name, path and format; the first FindSprite for it runs Measure, which picks the SVG or PNG
 * reader, and keeps the outcome in the same map entry. AddPicture puts in-memory pictures into
 * that map too, already marked as measured. FindSprite is const yet writes to the mutable map
 * without a lock, so calls must not overlap. Problems are passed to the sink through Say.
 */
#include "engine/resources/AssetStore.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/resources/GlibMessage.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The name of a file under `root`: its relative path without the extension, '/' between folders.
std::string NameUnder(const fs::path& root, const fs::path& file) {
    // Works on the path text alone: "assets/ui/panel.svg" under "assets" gives "ui/panel". Just
    // the last extension goes, so "cat.v2.png" is named "cat.v2".
    fs::path relative = file.lexically_relative(root);
    relative.replace_extension();
    return relative.generic_string();
}

bool Skipped(const fs::path& relativeDir) {
    // Only the first path component counts; an empty path gives "", which matches no skipped
    // folder.
    const std::string top = relativeDir.begin() == relativeDir.end() ? std::string() : relativeDir.begin()->string();
    return std::find(std::begin(AssetStore::kSkippedFolders), std::end(AssetStore::kSkippedFolders), top) !=
           std::end(AssetStore::kSkippedFolders);
}

// Owns a GError and says what it held.
std::string Message(GError* error, std::string_view fallback) { return TakeGlibMessage(error, fallback); }

// Rounds up to whole pixels, so 99.5 becomes 100 and 0.2 becomes 1. Zero means no usable size:
// NaN, infinities, zero, negatives and anything from 1e6 up, which also keeps the cast within int.
int Pixels(double v) { return std::isfinite(v) && v > 0 && v < 1e6 ? static_cast<int>(std::ceil(v)) : 0; }

bool MeasureSvg(const fs::path& file, int& width, int& height, std::string* error) {
    GError* failure = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &failure);
    if (!handle) {
        *error = "not a readable SVG (" + Message(failure, "librsvg gave no reason") + ")";
        return false;
    }
    double w = 0, h = 0;
    // Fails when the size cannot be turned into pixels, for instance when width and height are
    // percentages. A view box of "0 0 64 32" then gives 64 by 32.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        // No absolute width and height: the view box gives the size the artwork was drawn at.
        gboolean hasViewBox = FALSE;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
        if (hasViewBox) {
            w = viewBox.width;
            h = viewBox.height;
        }
    }
    // Released before the size is judged, so neither return below has to free it.
    g_object_unref(handle);
    width = Pixels(w);
    height = Pixels(h);
    if (width == 0 || height == 0) {
        *error = "an SVG without a usable size (no width and height, and no view box)";
        return false;
    }
    return true;
}

bool MeasurePng(const fs::path& file, int& width, int& height, std::string* error) {
    gint w = 0, h = 0;
    // Reads only far enough into the file to learn the size; the outputs are written only on
    // success.
    if (!gdk_pixbuf_get_file_info(file.c_str(), &w, &h) || w <= 0 || h <= 0) {
        *error = "not a readable PNG";
        return false;
    }
    width = w;
    height = h;
    return true;
}

}  // namespace

AssetStore::AssetStore(const fs::path& assets, const std::vector<fs::path>& fontDirs, LineSink report)
    : report_(std::move(report)) {
    // Listing may already call Say, so report_ has to be set by then, as the initialiser does. The
    // order of fontDirs decides which folder wins a font name.
    ListSprites(assets);
    for (const fs::path& dir : fontDirs) ListFonts(dir);
    clips_ = AudioClipLibrary(assets / "sounds", "assets/sounds", report_);
}

void AssetStore::Say(const std::string& line) const {
    if (report_) report_(line);
}

void AssetStore::ListSprites(const fs::path& assets) {
    std::error_code ec;
    if (!fs::is_directory(assets, ec)) return;
    // Each increment sets ec afresh, so an error from one entry's type check does not end the
    // walk; a failure to open or advance does, and is reported after the loop.
    for (fs::recursive_directory_iterator it(assets, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec)) {
            // Only top-level folders are skipped: "sounds" is, "ui/sounds" is still searched.
            if (it.depth() == 0 && Skipped(it->path().lexically_relative(assets))) it.disable_recursion_pending();
            continue;
        }
        const std::string extension = it->path().extension().string();
        const bool svg = extension == ".svg", png = extension == ".png";
        if ((!svg && !png) || !it->is_regular_file(ec)) continue;
        Sprite sprite;
        sprite.info.name = NameUnder(assets, it->path());
        sprite.info.file = it->path();
        sprite.info.format = svg ? SpriteInfo::Format::Svg : SpriteInfo::Format::Png;
        // emplace leaves an existing entry alone, so the file met first keeps the name.
        if (!sprites_.emplace(sprite.info.name, sprite).second)
            Say("assets/" + sprite.info.name + extension + ": a sprite named \"" + sprite.info.name +
                "\" exists already (one picture per name: the other format is left out)");
    }
    if (ec) Say("assets: cannot list the folder (" + ec.message() + ")");
}

void AssetStore::ListFonts(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string extension = it->path().extension().string();
        if ((extension == ".ttf" || extension == ".otf") && it->is_regular_file(ec)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());  // the same fonts under the same names on every machine
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        // An earlier folder wins: the game's own fonts before the system's.
        fonts_.emplace(name, FontInfo{name, file});
        constexpr std::string_view kRegular = "-Regular";
        // "NotoSansArabic-Regular" also answers to "NotoSansArabic". The strict size comparison
        // keeps a file named just "-Regular" from registering an empty family name.
        if (name.size() > kRegular.size() && name.ends_with(kRegular)) {
            const std::string family = name.substr(0, name.size() - kRegular.size());
            fonts_.emplace(family, FontInfo{family, file});
        }
    }
}

bool AssetStore::Measure(SpriteInfo& sprite, std::string* error) const {
    std::error_code ec;
    const uintmax_t bytes = fs::file_size(sprite.file, ec);
    // Must come before the size check: on failure file_size returns the largest uintmax_t, which
    // would be reported as a file that is too large.
    if (ec) {
        *error = "cannot read it (" + ec.message() + ")";
        return false;
    }
    if (bytes > kMaxSpriteBytes) {
        *error = "larger than " + std::to_string(kMaxSpriteBytes) + " bytes";
        return false;
    }
    return sprite.format == SpriteInfo::Format::Svg ? MeasureSvg(sprite.file, sprite.width, sprite.height, error)
                                                    : MeasurePng(sprite.file, sprite.width, sprite.height, error);
}

const SpriteInfo* AssetStore::FindSprite(std::string_view name) const {
    const auto found = sprites_.find(name);
    if (found == sprites_.end()) return nullptr;
    Sprite& sprite = found->second;
    if (!sprite.measured) {
        // Set before measuring, so a damaged file is reported once and not tried again.
        sprite.measured = true;
        std::string error;
        sprite.info.damaged = !Measure(sprite.info, &error);
        if (sprite.info.damaged) {
            // A failed measurement can leave one side set, such as width 64 with height 0; damaged
            // sprites carry 0 for both.
            sprite.info.width = sprite.info.height = 0;
            Say("assets/" + sprite.info.name + sprite.info.file.extension().string() + ": " + error +
                "; a placeholder is drawn for the sprite \"" + sprite.info.name + "\"");
        }
    }
    // The pointer stays good while the store lives: map nodes do not move when others are added,
    // and nothing here erases one.
    return &sprite.info;
}

const SpriteInfo* AssetStore::AddPicture(SpriteInfo picture) {
    // A taken name is refused, so an added picture cannot replace a listed sprite or an earlier
    // addition.
    if (picture.name.empty() || !picture.bytes || sprites_.count(picture.name)) return nullptr;
    // Copied because the key is moved into the map while picture.name must still be intact for the
    // move into info.
    std::string name = picture.name;
    Sprite& sprite = sprites_[std::move(name)];
    sprite.info = std::move(picture);
    sprite.measured = true;  // the caller read its size from the checked header
    return &sprite.info;
}

const FontInfo* AssetStore::FindFont(std::string_view name) const {
    const auto found = fonts_.find(name);
    return found == fonts_.end() ? nullptr : &found->second;
}

std::vector<std::string> AssetStore::SpriteNames() const {
    std::vector<std::string> names;
    // Map order makes the list sorted; added and damaged pictures are included.
    for (const auto& [name, sprite] : sprites_) names.push_back(name);
    return names;
}

std::vector<std::string> AssetStore::FontNames() const {
    std::vector<std::string> names;
    // Family aliases appear beside the full names.
    for (const auto& [name, font] : fonts_) names.push_back(name);
    return names;
}

}  // namespace engine
