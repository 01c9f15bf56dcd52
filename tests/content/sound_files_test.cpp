// The game's sounds: every file in assets/sounds/ is a short Ogg Vorbis clip the engine's clip library reads, the
// sounds the game plays are all there, and every clip a scene names resolves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/content/ContentFiles.h"
#include "tests/support/FileText.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioFileInfo.h"

namespace content {
namespace {

const std::filesystem::path kSounds = ::test::ShippedAssets() / "sounds";

TEST(SoundFiles, EachIsASmallOggVorbisClipOfTheRightLength) {
    const std::vector<std::string> sounds = FileStems(kSounds, ".ogg");
    const std::vector<std::string> needed = {"button", "coins",     "key_tap",    "lose", "music",
                                             "popup",  "purchase",  "slot_empty", "timer_end", "win"};
    EXPECT_EQ(sounds, needed);
    for (const std::string& name : sounds) {
        SCOPED_TRACE(name + ".ogg");
        std::string error;
        const auto info = engine::ReadAudioFileInfo(kSounds / (name + ".ogg"), &error);
        ASSERT_TRUE(info) << error;
        EXPECT_EQ(info->format, engine::AudioFormat::OggVorbis);
        EXPECT_EQ(info->sampleRate, 44100);
        if (name == "music") {
            // About half a minute, a whole number of 4 s bars so the loop keeps its beat.
            EXPECT_NEAR(info->duration, 32.0, 0.01);
            EXPECT_LT(std::filesystem::file_size(kSounds / (name + ".ogg")), 400u * 1024);
        } else {
            EXPECT_GT(info->duration, 0.03);
            EXPECT_LT(info->duration, 2.0);
            EXPECT_LT(std::filesystem::file_size(kSounds / (name + ".ogg")), 40u * 1024);
        }
    }
}

// Every value of a "clip" or "sound" field anywhere in a scene file.
void CollectClipNames(const nlohmann::json& value, std::vector<std::string>* names) {
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) {
            if ((key == "clip" || key == "sound") && child.is_string()) names->push_back(child.get<std::string>());
            CollectClipNames(child, names);
        }
    } else if (value.is_array()) {
        for (const auto& child : value) CollectClipNames(child, names);
    }
}

TEST(SoundFiles, EveryClipTheScenesNameResolves) {
    const engine::AudioClipLibrary clips(kSounds, "assets/sounds");
    EXPECT_THAT(clips.problems(), ::testing::IsEmpty());
    for (const std::string& scene : FileStems(::test::ShippedAssets() / "scenes", ".json")) {
        const auto text = ::test::ReadFile(::test::ShippedAssets() / "scenes" / (scene + ".json"));
        ASSERT_TRUE(text) << scene;
        std::vector<std::string> names;
        CollectClipNames(nlohmann::json::parse(*text), &names);
        // The game plays on without a sound whose file is missing, so a misspelt name would only be silent: each
        // must be a file the library read.
        for (const std::string& name : names) {
            const std::shared_ptr<const engine::AudioClip> clip = clips.Find(name);
            EXPECT_TRUE(clip && !clip->file.empty()) << "assets/scenes/" << scene << ".json: no sound file for \""
                                                     << name << "\"";
        }
    }
}

}  // namespace
}  // namespace content
