// Frames drawn to pixels by the SDL renderer on the offscreen canvas: what each kind of image puts where (colour,
// opacity, the three fills, turns, nine-slice panels), a broken picture drawn as a placeholder and reported once, and
// the textures kept while nothing changes.
#include "engine/backend/sdl/OffscreenCanvas.h"

#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/resources/AssetStore.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::DrawItem;
using engine::DrawList;
using testing::HasSubstr;

constexpr engine::Vec2 kScreen{1080, 1920};  // one pixel per reference unit

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Rgb& c) {
        return out << "(" << c.r << "," << c.g << "," << c.b << ")";
    }
};
const Rgb kBackground{engine::sdl::SdlRenderer::kBackground.r, engine::sdl::SdlRenderer::kBackground.g,
                      engine::sdl::SdlRenderer::kBackground.b};

std::string Square(const char* fill, int side = 30) {
    const std::string s = std::to_string(side);
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + s + "' height='" + s + "'><rect width='" + s +
           "' height='" + s + "' fill='" + fill + "'/></svg>";
}

struct SdlRendererTest : testing::Test {
    SdlRendererTest() {
        auto ui = folder / "assets" / "ui";
        std::filesystem::create_directories(ui);
        std::ofstream(ui / "red.svg") << Square("#ff0000");
        std::ofstream(ui / "broken.svg") << "<svg this is not";
        // A 30x30 panel: a red frame 10 pixels wide around a blue middle, sliced at the frame.
        std::ofstream(ui / "panel.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='30'>"
                                           "<rect width='30' height='30' fill='#ff0000'/>"
                                           "<rect x='10' y='10' width='10' height='10' fill='#0000ff'/></svg>";
        std::ofstream(ui / "panel.slice.json") << R"({"border": [10, 10, 10, 10]})";
        std::ofstream(ui / "badslice.svg") << Square("#00ff00");
        std::ofstream(ui / "badslice.slice.json") << R"({"border": [20, 0, 20, 0]})";
        // Soft: a left-to-right ramp from black to white, with nothing finer than 8 pixels.
        std::ofstream(ui / "soft.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'><defs>"
                                          "<linearGradient id='g'><stop offset='0' stop-color='#000'/>"
                                          "<stop offset='1' stop-color='#fff'/></linearGradient></defs>"
                                          "<rect width='64' height='64' fill='url(#g)'/></svg>";
        std::ofstream(ui / "soft.raster.json") << R"({"detail": 8})";
        std::ofstream(ui / "badsoft.svg") << Square("#00ff00");
        std::ofstream(ui / "badsoft.raster.json") << R"({"detail": 0.5})";
        store.emplace(folder / "assets", std::vector<std::filesystem::path>{},
                      [this](const std::string& line) { lines.push_back(line); });
        canvas.emplace(*store, [this](const std::string& line) { lines.push_back(line); });
    }

    DrawItem& Image(std::string_view sprite, engine::Rect rect, engine::Color color = {}) {
        DrawItem& item = list.Add();
        item = DrawItem{};
        item.kind = DrawItem::Kind::Image;
        item.placement.rect = rect;
        item.placement.pivot = {rect.x + rect.width / 2, rect.y + rect.height / 2};
        item.image.sprite = sprite;
        item.image.color = color;
        return item;
    }
    void Draw() { canvas->Draw(list, kScreen); }
    Rgb At(int x, int y) const {
        const SDL_Surface* s = canvas->pixels();
        const uint32_t p = static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
        return Rgb{static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }

    engine::TempFolder folder = test::NewTempFolder();
    std::vector<std::string> lines;
    std::optional<engine::AssetStore> store;
    std::optional<engine::sdl::OffscreenCanvas> canvas;
    DrawList list;
};

TEST_F(SdlRendererTest, PlainRectanglesTakeTheirColourAndOpacity) {
    Image("", {10, 10, 20, 20}, {0, 1, 0, 1});
    Image("", {40, 10, 20, 20}, {1, 1, 1, 1}).placement.opacity = 0.5f;
    Draw();
    EXPECT_EQ(At(20, 20), (Rgb{0, 255, 0}));
    EXPECT_EQ(At(5, 5), kBackground);
    const Rgb half = At(50, 20);
    EXPECT_NEAR(half.r, (255 + kBackground.r) / 2, 2);
    EXPECT_NEAR(half.b, (255 + kBackground.b) / 2, 2);
}

TEST_F(SdlRendererTest, FillsCutTheImageAsTheirMethodSays) {
    Image("", {0, 0, 100, 100}, {1, 1, 1, 1}).image.fill = 0.25f;  // horizontal: the left quarter
    DrawItem& vertical = Image("", {200, 0, 100, 100}, {1, 1, 1, 1});
    vertical.image.fillMethod = engine::FillMethod::Vertical;  // from the bottom
    vertical.image.fill = 0.5f;
    DrawItem& radial = Image("", {400, 0, 100, 100}, {1, 1, 1, 1});
    radial.image.fillMethod = engine::FillMethod::Radial;  // clockwise from the top
    radial.image.fill = 0.25f;
    Draw();
    const Rgb white{255, 255, 255};
    EXPECT_EQ(At(10, 50), white);
    EXPECT_EQ(At(40, 50), kBackground);
    EXPECT_EQ(At(250, 80), white);
    EXPECT_EQ(At(250, 20), kBackground);
    EXPECT_EQ(At(470, 30), white);        // the top right quarter
    EXPECT_EQ(At(430, 30), kBackground);  // not the top left
    EXPECT_EQ(At(470, 70), kBackground);  // nor the bottom right
}

TEST_F(SdlRendererTest, SpritesAreTintedTurnedAndKeptAcrossFrames) {
    Image("ui/red", {100, 100, 200, 50}, {1, 1, 1, 1});
    Draw();
    EXPECT_EQ(At(290, 120), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(190, 180), kBackground);
    const size_t textures = canvas->renderer()->sprites().shelf().size();

    // Turned a quarter about its centre, the wide bar stands upright.
    list.Clear();
    DrawItem& turned = Image("ui/red", {100, 100, 200, 50}, {1, 1, 1, 1});
    turned.placement.rotation = 90;
    Draw();
    EXPECT_EQ(At(200, 190), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(290, 120), kBackground);

    // Tinted and grown (as a bounce does): drawn again, rasterised no more.
    list.Clear();
    DrawItem& grown = Image("ui/red", {80, 95, 240, 60}, {0.5f, 1, 1, 1});
    grown.placement.scale = {1.2f, 1.2f};
    Draw();
    EXPECT_NEAR(At(200, 125).r, 128, 1);
    EXPECT_EQ(canvas->renderer()->sprites().shelf().size(), textures);
}

TEST_F(SdlRendererTest, WhatIsLeftOutIsWhatCannotShow) {
    // Off the screen upright, on it once turned about a pivot at its edge: the turned bounds decide.
    DrawItem& swung = Image("ui/red", {-60, 100, 50, 200}, {1, 1, 1, 1});
    swung.placement.pivot = {-10, 200};
    swung.placement.rotation = 90;
    // An opaque picture is copied at full strength and still blends when faded.
    Image("", {400, 400, 100, 100}, {0, 1, 0, 1});
    Image("ui/red", {400, 400, 50, 100}, {1, 1, 1, 1});
    Image("ui/red", {450, 400, 50, 100}, {1, 1, 1, 1}).placement.opacity = 0.5f;
    Draw();
    EXPECT_EQ(At(40, 175), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(40, 120), kBackground);
    EXPECT_EQ(At(420, 450), (Rgb{255, 0, 0}));
    const Rgb half = At(480, 450);
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_NEAR(half.g, 128, 2);
}

TEST_F(SdlRendererTest, AFrameLikeTheLastIsNotDrawnAgain) {
    Image("ui/red", {0, 0, 50, 50});
    Draw();
    Draw();
    EXPECT_EQ(canvas->renderer()->framesDrawn(), 1);
    EXPECT_EQ(canvas->renderer()->framesSkipped(), 1);
    list.Clear();
    Image("ui/red", {0, 0, 50, 50}).image.fill = 0.5f;
    Draw();
    EXPECT_EQ(canvas->renderer()->framesDrawn(), 2);
    canvas->renderer()->Invalidate();
    Draw();
    EXPECT_EQ(canvas->renderer()->framesDrawn(), 3);
}

TEST_F(SdlRendererTest, ABrokenOrMissingSpriteIsAPlaceholderReportedOnce) {
    // A PNG whose header reads well and whose pixels are cut off: only drawing it finds out.
    {
        engine::sdl::SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
        for (int i = 0; i < 64 * 64; ++i) static_cast<uint32_t*>(pixels->pixels)[i] = 0xFF000000u | (i * 2654435761u >> 8);
        const auto file = folder / "assets" / "ui" / "cut.png";
        ASSERT_EQ(IMG_SavePNG(pixels.get(), file.c_str()), 0);
        std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
    }
    store.emplace(folder / "assets", std::vector<std::filesystem::path>{},
                  [this](const std::string& line) { lines.push_back(line); });
    canvas.emplace(*store, [this](const std::string& line) { lines.push_back(line); });
    const char* sprites[] = {"ui/cut", "ui/broken", "ui/nothing"};
    for (int frame = 0; frame < 2; ++frame) {
        list.Clear();
        for (int i = 0; i < 3; ++i) Image(sprites[i], {200.0f * i, 0, 96, 96}).image.fill = frame ? 0.99f : 1.0f;
        Draw();
    }
    const Rgb middle = At(48, 30);
    EXPECT_NE(middle, kBackground);
    EXPECT_GT(std::min({middle.r, middle.g, middle.b}), 200);  // a light grey
    EXPECT_EQ(At(248, 30), middle);
    EXPECT_EQ(At(448, 30), middle);
    for (const char* name : {"cut", "broken"})
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(name) != std::string::npos; }),
                  1)
            << name << ": " << testing::PrintToString(lines);
    EXPECT_THAT(lines, testing::Contains(HasSubstr("ui/cut (cut.png) not a readable PNG")));
    for (const std::string& line : lines) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
}

TEST_F(SdlRendererTest, NineSlicePanelsKeepTheirEdges) {
    Image("ui/panel", {0, 0, 300, 60}, {1, 1, 1, 1});
    Draw();
    EXPECT_EQ(At(5, 30), (Rgb{255, 0, 0}));    // left edge
    EXPECT_EQ(At(150, 30), (Rgb{0, 0, 255}));  // the middle, stretched
    EXPECT_EQ(At(285, 30), (Rgb{0, 0, 255}));  // stretched whole, the right edge would reach here
    EXPECT_EQ(At(295, 30), (Rgb{255, 0, 0}));  // right edge, 10 pixels wide
    EXPECT_EQ(At(150, 55), (Rgb{255, 0, 0}));  // bottom edge
    // A fill cuts a panel without squeezing its edges.
    list.Clear();
    Image("ui/panel", {0, 0, 300, 60}, {1, 1, 1, 1}).image.fill = 0.5f;
    Draw();
    EXPECT_EQ(At(5, 30), (Rgb{255, 0, 0}));
    EXPECT_EQ(At(140, 30), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(160, 30), kBackground);
}

TEST_F(SdlRendererTest, ASliceFileThatDoesNotFitIsReportedAndTheSpriteStretches) {
    Image("ui/badslice", {0, 0, 100, 100}, {1, 1, 1, 1});
    Draw();
    EXPECT_EQ(At(50, 50), (Rgb{0, 255, 0}));
    EXPECT_THAT(lines, testing::Contains(HasSubstr("badslice.slice.json has borders wider than the sprite")));
}

TEST_F(SdlRendererTest, ASoftSpriteIsRasterisedCoarselyAndSmoothedUpToItsSize) {
    Image("ui/soft", {0, 0, 400, 100}, {1, 1, 1, 1});
    Image("ui/badsoft", {0, 200, 100, 100}, {1, 1, 1, 1});
    Draw();
    // A ramp still: dark at the left, light at the right, mid-grey between, with no step wider than a coarse pixel.
    EXPECT_LT(At(10, 50).r, 30);
    EXPECT_GT(At(390, 50).r, 225);
    EXPECT_NEAR(At(200, 50).r, 128, 12);
    for (int x = 20; x < 380; ++x) EXPECT_LE(std::abs(At(x + 1, 50).r - At(x, 50).r), 4) << x;
    // A raster file that makes no sense costs only itself: the sprite is drawn in full, and it is said once.
    EXPECT_EQ(At(50, 250), (Rgb{0, 255, 0}));
    Draw();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("badsoft.raster.json needs") != std::string::npos; }),
              1)
        << testing::PrintToString(lines);
}

TEST_F(SdlRendererTest, TheLastFrameIsWrittenAsAPng) {
    std::string error;
    EXPECT_FALSE(canvas->SavePng(folder / "none.png", &error));
    EXPECT_THAT(error, HasSubstr("no frame"));
    Image("", {0, 0, 10, 10}, {0, 0, 1, 1});
    Draw();
    ASSERT_TRUE(canvas->SavePng(folder / "frame.png", &error)) << error;
    SDL_Surface* read = IMG_Load((folder / "frame.png").c_str());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->w, 1080);
    EXPECT_EQ(read->h, 1920);
    SDL_FreeSurface(read);
    EXPECT_FALSE(canvas->SavePng(folder / "no" / "such" / "frame.png", &error));
    EXPECT_THAT(error, HasSubstr("cannot write"));
}

}  // namespace
