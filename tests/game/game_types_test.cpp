/*
 * Checks that the game's component types can be reached by name, with JSON as the form in which
 * values go in and out. SetUp opens a store, makes an engine, installs the services and then fills
 * one registry, engine types before game types. A test makes a component through that registry,
 * reads or writes its members by name, and compares the result with the C++ object behind it.
 * TearDown lets the engine go before the store it was given.
 */
#include "game/GameTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/EngineTypes.h"
#include "game/GameServices.h"
#include "game/puzzle/LevelDataManager.h"
#include "game/save/SaveDataManager.h"
#include "tests/support/ScriptedServices.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class GameTypesTest : public ::testing::Test {
protected:
    // The store comes first because Install takes it by reference. A failed open ends SetUp at the
    // assertion, and the test body is then skipped, though TearDown still runs; resetting the null
    // engine there does nothing.
    void SetUp() override {
        std::string error;
        store_ = engine::PreferenceStore::Open(dir_ / "prefs.sqlite", &error);
        ASSERT_NE(store_, nullptr) << error;
        engine_ = std::make_unique<engine::Engine>();
        GameServices::Install(*engine_, *store_, doubles_.bundle());
        // The game's components hold widgets, sources and clips, so the engine's types come first, as in the app.
        engine::RegisterEngineTypes(registry_);
        engine::RegisterAudioTypes(registry_, clips_);
        RegisterGameTypes(registry_);
    }
    void TearDown() override {
        engine_.reset();
        store_.reset();
    }

    // Made the way the scene loader makes components: by the registry's factory, by name.
    engine::Component& Make(std::string_view type, std::string name) {
        const engine::ComponentTypeInfo* info = registry_.Find(type);
        EXPECT_NE(info, nullptr) << type;
        // The new object has no parent, so its path is a slash and its name: "Save" is later read
        // back as "/Save".
        return engine_->CreateObject(std::move(name)).AddComponent(registry_.Create(*info), info->name);
    }

    // Declared first so that it is destroyed last, after the store that keeps its file in it.
    const engine::TempFolder dir_ = ::test::NewTempFolder("kalimor-types-");
    engine::AudioClipLibrary clips_;
    engine::Registry registry_;
    std::unique_ptr<engine::PreferenceStore> store_;
    const ::test::ScriptedServices doubles_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(GameTypesTest, RegistersWithoutProblems) { EXPECT_THAT(registry_.Problems(), ::testing::IsEmpty()); }

TEST_F(GameTypesTest, TheSaveRecordReadsAndMergesAsAnObject) {
    engine::Component& manager = Make("SaveDataManager", "Save");
    // The address is kept to show later that a write by name changes this record in place and does
    // not put another in its stead.
    SaveData* record = &static_cast<SaveDataManager&>(manager).SaveData();
    std::string error;
    json value;
    ASSERT_TRUE(registry_.Get(manager, "SaveData", &value, &error)) << error;
    EXPECT_EQ(value, json::parse(R"({"sound":true,"music":true,"levelSaveDatas":[],"coins":250,"noAds":false,
                                     "doubleTime":false,"infiniteHints":false})"));

    // The fields named here change and the others stay, so music is still true afterwards. The
    // list element leaves out its second field, which takes its default: {"levelIndex":1} becomes
    // {1, false}.
    ASSERT_TRUE(registry_.Set(manager, "SaveData", json::parse(R"({"coins":5,"levelSaveDatas":[{"levelIndex":1}]})"),
                              nullptr, &error))
        << error;
    EXPECT_EQ(record, &static_cast<SaveDataManager&>(manager).SaveData());
    EXPECT_EQ(record->coins, 5);
    EXPECT_TRUE(record->music);
    ASSERT_EQ(record->levelSaveDatas.size(), 1u);
    EXPECT_EQ(record->levelSaveDatas[0], (LevelSaveData{1, false}));

    // A value of the wrong type fails the call, and the error gives the path down to the field.
    // The coins stay at 5 from the write before.
    EXPECT_FALSE(registry_.Set(manager, "SaveData", json::parse(R"({"coins":"lots"})"), nullptr, &error));
    EXPECT_THAT(error, ::testing::StartsWith("SaveDataManager.SaveData.coins: expected integer"));
    EXPECT_EQ(record->coins, 5);

    // The engine is passed because Instance is looked up per engine; a component comes back as the
    // path of its object.
    ASSERT_TRUE(registry_.GetStatic(*engine_, "SaveDataManager", "Instance", &value, &error)) << error;
    EXPECT_EQ(value, "/Save");
}

TEST_F(GameTypesTest, TheCatalogueReadsAsAListOfLevelObjects) {
    engine::Component& manager = Make("LevelDataManager", "Levels");
    std::string error;
    ASSERT_TRUE(registry_.Set(manager, "levels", json::parse(R"([{"correctName":"قطة","level":1,"spriteName":"cat"}])"),
                              nullptr, &error))
        << error;
    json value;
    ASSERT_TRUE(registry_.Get(manager, "levels", &value, &error)) << error;
    // The two messages were not given, so they show their defaults. Key order does not matter when
    // JSON objects are compared.
    EXPECT_EQ(value, json::parse(R"([{"spriteName":"cat","correctName":"قطة","level":1,
                                      "correctMessage":"Correct Message","wrongMessage":"Wrong Message"}])"));
    ASSERT_TRUE(registry_.GetStatic(*engine_, "LevelDataManager", "Instance", &value, &error)) << error;
    EXPECT_EQ(value, "/Levels");
}

}  // namespace
}  // namespace game
