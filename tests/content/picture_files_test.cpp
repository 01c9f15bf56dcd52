// The puzzle pictures: exactly one per puzzle, each recorded in sources.json, and each one an SVG that librsvg, the
// library the game draws pictures with, loads and renders into something visible.
#include <gtest/gtest.h>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/content/ContentFiles.h"
#include "tests/support/FileText.h"

namespace content {
namespace {

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
struct SurfaceDestroy {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDestroy {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};

// Renders `file` into a size x size surface; the share of pixels that are not fully transparent, or -1 with
// *error set when the file does not load or render.
double RenderedCoverage(const std::filesystem::path& file, int size, std::string* error) {
    GError* gerror = nullptr;
    std::unique_ptr<RsvgHandle, GObjectUnref> handle(rsvg_handle_new_from_file(file.c_str(), &gerror));
    if (!handle) {
        *error = gerror ? gerror->message : "unknown error";
        if (gerror) g_error_free(gerror);
        return -1;
    }
    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
    std::unique_ptr<cairo_t, ContextDestroy> context(cairo_create(surface.get()));
    const RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
    if (!rsvg_handle_render_document(handle.get(), context.get(), &viewport, &gerror)) {
        *error = gerror ? gerror->message : "unknown error";
        if (gerror) g_error_free(gerror);
        return -1;
    }
    cairo_surface_flush(surface.get());
    const unsigned char* pixels = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    int visible = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, pixels + y * stride + x * 4, sizeof pixel);
            if ((pixel >> 24) != 0) ++visible;
        }
    return static_cast<double>(visible) / (size * size);
}

TEST(PictureFiles, EveryPictureLoadsAndDrawsSomethingVisible) {
    const std::vector<std::string> pictures = FileStems(::test::ShippedAssets() / "pictures", ".svg");
    ASSERT_FALSE(pictures.empty());
    for (const std::string& name : pictures) {
        SCOPED_TRACE(name + ".svg");
        std::string error;
        const double coverage = RenderedCoverage(::test::ShippedAssets() / "pictures" / (name + ".svg"), 64, &error);
        ASSERT_GE(coverage, 0) << error;
        // Even the thinnest picture (a needle, a paperclip) covers a few percent of its square.
        EXPECT_GT(coverage, 0.03);
    }
}

TEST(PictureFiles, OnePicturePerPuzzleEachWithItsSource) {
    std::string error;
    const auto levels = ShippedCatalogue(&error);
    ASSERT_TRUE(levels) << error;
    std::vector<std::string> sprites;
    for (const game::Level& level : *levels) sprites.push_back(level.spriteName);
    std::sort(sprites.begin(), sprites.end());
    EXPECT_EQ(std::adjacent_find(sprites.begin(), sprites.end()), sprites.end()) << "two puzzles share a picture";
    EXPECT_EQ(FileStems(::test::ShippedAssets() / "pictures", ".svg"), sprites)
        << "assets/pictures/ must hold exactly the catalogue's pictures (scripts/pictures copies them)";

    const auto text = ::test::ReadFile(::test::ShippedAssets() / "pictures" / "sources.json");
    ASSERT_TRUE(text);
    const nlohmann::json sources = nlohmann::json::parse(*text);
    std::vector<std::string> recorded;
    for (const auto& [sprite, source] : sources.items()) {
        recorded.push_back(sprite);
        EXPECT_FALSE(source.value("emoji", "").empty()) << sprite;
        EXPECT_FALSE(source.value("codePoints", nlohmann::json::array()).empty()) << sprite;
        EXPECT_TRUE(source.value("file", "").starts_with("@twemoji/svg@")) << sprite;
    }
    EXPECT_EQ(recorded, sprites);
    EXPECT_TRUE(std::filesystem::is_regular_file(::test::ShippedAssets() / "CREDITS.md"));
}

}  // namespace
}  // namespace content
