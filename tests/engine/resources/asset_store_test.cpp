// The assets folder as a resource store: sprites by path and name with their pixel size read from the file when first
// asked for (SVG through librsvg, PNG through gdk-pixbuf), fonts by file name and family, the folders that hold no
// sprites left alone, and a damaged or oversized picture one line on the report and a sprite marked damaged.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/resources/AssetStore.h"
#include "tests/support/FileText.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using ::test::WriteFile;

void WritePng(const fs::path& file, int width, int height) {
    fs::create_directories(file.parent_path());
    GdkPixbuf* pixels = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
    ASSERT_NE(pixels, nullptr);
    gdk_pixbuf_fill(pixels, 0x336699ff);
    GError* error = nullptr;
    const gboolean saved = gdk_pixbuf_save(pixels, file.c_str(), "png", &error, nullptr);
    g_object_unref(pixels);
    ASSERT_TRUE(saved) << (error ? error->message : "");
}

class AssetStoreTest : public ::testing::Test {
protected:
    AssetStore Make() {
        return AssetStore(assets.path(), {assets / "fonts", system.path()},
                          [this](const std::string& line) { reported.push_back(line); });
    }
    engine::TempFolder assets = ::test::NewTempFolder("kalimor-assets-");
    engine::TempFolder system = ::test::NewTempFolder("kalimor-fonts-");
    std::vector<std::string> reported;
};

TEST_F(AssetStoreTest, APictureThatCameAtRunTimeJoinsUnderANewNameOnly) {
    WriteFile(assets / "pictures/cat.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)");
    AssetStore store = Make();
    SpriteInfo picture{"downloads/sponsor-1", {}, SpriteInfo::Format::Png, 64, 32, {}};
    picture.bytes = std::make_shared<const std::string>("checked bytes");
    const SpriteInfo* kept = store.AddPicture(picture);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(store.FindSprite("downloads/sponsor-1"), kept);
    EXPECT_EQ(kept->width, 64);
    // A taken name (a packaged sprite or an earlier picture) and a picture without bytes are refused.
    picture.name = "pictures/cat";
    EXPECT_EQ(store.AddPicture(picture), nullptr);
    picture.name = "downloads/sponsor-1";
    EXPECT_EQ(store.AddPicture(picture), nullptr);
    picture.name = "downloads/sponsor-2";
    picture.bytes = nullptr;
    EXPECT_EQ(store.AddPicture(picture), nullptr);
    EXPECT_THAT(reported, IsEmpty());
}

TEST_F(AssetStoreTest, SpritesAreNamedByTheirPathAndMeasuredFromTheirFiles) {
    WriteFile(assets / "pictures/cat.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="24"><rect width="48" height="24"/></svg>)");
    // Twemoji's form: a view box and no size of its own.
    WriteFile(assets / "pictures/dog.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 36 36"><circle cx="18" cy="18" r="18"/></svg>)");
    WritePng(assets / "ui/panel.png", 30, 20);
    WriteFile(assets / "scenes/game.svg", "<svg/>");  // scenes, animators, config, sounds and sponsors hold none
    WritePng(assets / "sponsors/storage/acme.png", 8, 8);

    const AssetStore store = Make();
    EXPECT_THAT(store.SpriteNames(), ElementsAre("pictures/cat", "pictures/dog", "ui/panel"));
    const struct {
        const char* name;
        SpriteInfo::Format format;
        int width, height;
    } cases[] = {{"pictures/cat", SpriteInfo::Format::Svg, 48, 24},
                 {"pictures/dog", SpriteInfo::Format::Svg, 36, 36},
                 {"ui/panel", SpriteInfo::Format::Png, 30, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SpriteInfo* sprite = store.FindSprite(c.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->name, c.name);
        EXPECT_EQ(sprite->format, c.format);
        EXPECT_EQ(sprite->width, c.width);
        EXPECT_EQ(sprite->height, c.height);
        EXPECT_TRUE(fs::exists(sprite->file));
    }
    EXPECT_EQ(store.FindSprite("scenes/game"), nullptr);
    EXPECT_EQ(store.FindSprite("pictures/cat.svg"), nullptr);
    EXPECT_EQ(store.FindSprite(""), nullptr);
    EXPECT_THAT(reported, IsEmpty());
}

TEST_F(AssetStoreTest, APictureThatCannotBeUsedIsReportedOnceAndKeptAsDamaged) {
    WriteFile(assets / "pictures/broken.svg", "this is not an SVG document");
    WriteFile(assets / "pictures/empty.png", "");
    WriteFile(assets / "pictures/sizeless.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect/></svg>)");
    WriteFile(assets / "pictures/twice.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1" height="1"/>)");
    WritePng(assets / "pictures/twice.png", 2, 2);
    WriteFile(assets / "pictures/huge.svg", std::string(AssetStore::kMaxSpriteBytes + 1, ' '));

    const AssetStore store = Make();
    ASSERT_EQ(reported.size(), 1u);  // the name given twice, found when listing
    EXPECT_THAT(reported[0], HasSubstr("twice"));
    for (const char* name : {"pictures/broken", "pictures/empty", "pictures/sizeless", "pictures/huge"}) {
        SCOPED_TRACE(name);
        reported.clear();
        // The name stays known, so whatever shows it keeps its place and draws a placeholder.
        const SpriteInfo* sprite = store.FindSprite(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(sprite->damaged);
        EXPECT_EQ(sprite->width, 0);
        EXPECT_EQ(store.FindSprite(name), sprite);  // asked again: no second line
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_THAT(reported[0], HasSubstr(name));
        EXPECT_THAT(reported[0], HasSubstr("a placeholder is drawn"));
    }
    ASSERT_NE(store.FindSprite("pictures/twice"), nullptr);
    EXPECT_FALSE(store.FindSprite("pictures/twice")->damaged);
    EXPECT_EQ(store.FindSprite("pictures/none"), nullptr);  // no file at all: no sprite
}

TEST_F(AssetStoreTest, FontsGoByFileNameAndTheRegularStyleByItsFamilyTheGamesOwnFirst) {
    WriteFile(assets / "fonts/Kalimor-Regular.ttf", "");
    WriteFile(assets / "fonts/NotoSansArabic-Regular.ttf", "ours");
    WriteFile(system / "NotoSansArabic-Regular.ttf", "system's");
    WriteFile(system / "NotoSansArabic-Bold.ttf", "");
    WriteFile(system / "README.txt", "");

    const AssetStore store = Make();
    EXPECT_THAT(store.FontNames(), ElementsAre("Kalimor", "Kalimor-Regular", "NotoSansArabic", "NotoSansArabic-Bold",
                                               "NotoSansArabic-Regular"));
    ASSERT_NE(store.FindFont("NotoSansArabic"), nullptr);
    EXPECT_EQ(store.FindFont("NotoSansArabic")->file, assets / "fonts/NotoSansArabic-Regular.ttf");
    EXPECT_EQ(store.FindFont("NotoSansArabic-Bold")->file, system / "NotoSansArabic-Bold.ttf");
    EXPECT_EQ(store.FindFont("README"), nullptr);
    EXPECT_EQ(store.FindFont("Missing"), nullptr);
}

TEST(AssetStore, TheShippedAssetsAndTheSystemsNotoFontsAreFound) {
    const AssetStore store(::test::ShippedAssets(), {"/usr/share/fonts/truetype/noto"}, nullptr);
    // The label's default font, and the one the desktop draws titles with.
    EXPECT_NE(store.FindFont("NotoSansArabic"), nullptr);
    EXPECT_NE(store.FindFont("NotoNaskhArabic-Bold"), nullptr);
    for (const std::string& name : store.SpriteNames()) {
        const SpriteInfo* sprite = store.FindSprite(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_FALSE(sprite->damaged) << name;
    }
}

}  // namespace
}  // namespace engine
