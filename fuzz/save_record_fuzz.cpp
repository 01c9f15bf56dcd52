// Feeds arbitrary bytes to the save manager as the stored "SaveData" text, through its own load on a live engine:
// whatever the text, the game plays on from a record in range; a text it cannot take as it is stays kept, byte for
// byte, under the backup key it names; one it takes as it is reads exactly as the record parser reads it; and what
// the game would write for the record loads back as the same record with nothing set aside.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/json/RecordJson.h"
#include "engine/platform/TempFolder.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameServices.h"
#include "services/PlatformServices.h"
#include "game/save/RecordRange.h"
#include "game/save/SaveDataManager.h"

namespace {

// One store for the whole run: the fuzzer's texts are set in memory and never saved, so the file stays empty.
engine::PreferenceStore& Store() {
    static std::unique_ptr<engine::PreferenceStore> store = [] {
        std::string error;
        static std::optional<engine::TempFolder> folder = engine::TempFolder::Create("kalimor-fuzz-", &error);
        if (!folder) std::abort();
        auto opened = engine::PreferenceStore::Open(folder->path() / "preferences.sqlite", &error, [](std::string) {});
        if (!opened) std::abort();
        return opened;
    }();
    return *store;
}

// Loads the stored text as the game does when it starts: a fresh engine with the services and a save manager.
struct Loaded {
    game::SaveData record;
    std::string backupKey;
};

Loaded LoadStored(engine::PreferenceStore& store) {
    const std::unique_ptr<services::PlatformServices> services = services::PlatformServices::Scripted();
    engine::Engine engine;
    game::GameServices::Install(engine, store, services->bundle());
    auto& manager = engine.CreateObject("SaveDataManager").AddComponent<game::SaveDataManager>();
    return Loaded{manager.SaveData(), manager.lastBackupKey()};
}

bool InRange(const game::SaveData& record) {
    if (record.coins < 0) return false;
    for (const auto& entry : record.levelSaveDatas)
        if (entry.levelIndex < 0 || entry.levelIndex >= game::kMaxCatalogueIndex) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::PreferenceStore& store = Store();
    store.DeleteAll();
    store.SetString(game::SaveDataManager::kKey, text);

    const Loaded loaded = LoadStored(store);
    if (!InRange(loaded.record)) std::abort();
    if (loaded.backupKey.empty()) {
        // Taken as it is: exactly what the record parser reads, already in range.
        game::SaveData parsed;
        std::string error;
        if (!engine::FromJsonText(text, parsed, &error, game::SaveDataManager::kMaxDepth)) std::abort();
        if (!(parsed == loaded.record)) std::abort();
    } else if (store.GetString(loaded.backupKey) != text) {
        std::abort();  // the damaged text is kept whole
    }

    // What the game writes for this record, it reads back unchanged.
    store.DeleteAll();
    store.SetString(game::SaveDataManager::kKey, engine::ToJsonText(loaded.record));
    const Loaded again = LoadStored(store);
    if (!again.backupKey.empty() || !(again.record == loaded.record)) std::abort();
    return 0;
}
