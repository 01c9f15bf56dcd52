#include "game/save/SaveDataManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/json/RecordJson.h"
#include "engine/reflect/Registry.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameServices.h"
#include "game/save/RecordRange.h"
#include "game/ui/NoticeTexts.h"
#include "game/ui/NoticeToast.h"

namespace game {
namespace {

using Kind = engine::PreferenceStore::Kind;

// What a stored value that is not a text is, in a log line.
std::string_view KindWords(std::optional<Kind> kind) {
    switch (kind.value_or(Kind::Null)) {
        case Kind::Integer: return "a whole number";
        case Kind::Float: return "a floating-point number";
        case Kind::Text: return "a text";
        case Kind::Binary: return "binary data";
        case Kind::Null: return "NULL";
    }
    return "NULL";
}

}  // namespace

void SaveDataManager::OnCreated() {
    if (!PublishFirstInstance()) {
        engine().Destroy(object());
        return;
    }
    object().SetParent(nullptr);
    object().KeepAcrossSceneLoads();
    if (GameServices* services = GameServices::Of(engine()))
        services_ = services->handleAs<GameServices>();
    else
        engine().log().Error("SaveDataManager: no GameServices are installed, so the save can be neither read nor kept");
    sceneLoaded_ = engine().sceneLoaded.Add([self = handleAs<SaveDataManager>()](int) {
        if (SaveDataManager* manager = self.Get()) manager->SaveData().ResetTemporaryData();
    });
    Load();
}

void SaveDataManager::OnDestroyed() {
    sceneLoaded_.Reset();
    RetractInstance();
}

// Both directions of each save, whatever the engine passes: a phone may be killed while in the background.
void SaveDataManager::OnFocusChanged(bool) {
    if (IsPublishedInstance()) Save();
}
void SaveDataManager::OnPauseChanged(bool) {
    if (IsPublishedInstance()) Save();
}
void SaveDataManager::OnQuit() {
    if (IsPublishedInstance()) Save();
}

game::SaveData& SaveDataManager::SaveData() {
    if (!saveData_) Load();
    return *saveData_;
}

engine::PreferenceStore* SaveDataManager::Store() const {
    const GameServices* services = services_.Get();
    return services ? &services->store() : nullptr;
}

void SaveDataManager::Load() {
    game::SaveData fresh;
    if (engine::PreferenceStore* store = Store(); store && store->HasKey(kKey)) {
        std::string reason;
        bool readable = false;
        if (const std::optional<std::string> text = store->GetString(kKey))
            readable = engine::FromJsonText(*text, fresh, &reason, kMaxDepth);
        else
            reason = "it holds " + std::string(KindWords(store->KindOf(kKey))) + ", not a text";
        if (!readable) {
            fresh = game::SaveData();
            KeepAside(*store, "the stored save cannot be read (" + reason + ")", "play starts from a new save");
        } else if (const std::string changed = BringIntoRange(fresh); !changed.empty()) {
            KeepAside(*store, "the stored save holds values out of range (" + changed + ")",
                      "play goes on from the corrected save");
        }
    }
    // Replaced in place, so a reference to the record never dangles.
    if (saveData_)
        *saveData_ = std::move(fresh);
    else
        saveData_.emplace(std::move(fresh));
}

std::string SaveDataManager::FreeBackupKey(const engine::PreferenceStore& store) const {
    std::string key(kBackupKey);
    for (int n = 2; store.HasKey(key); ++n) key = std::string(kBackupKey) + "." + std::to_string(n);
    return key;
}

void SaveDataManager::KeepAside(engine::PreferenceStore& store, const std::string& problem, std::string_view outcome) {
    // The copy is written with the next save, in the same transaction that replaces the damaged text, so the
    // original is never gone before its copy is durable.
    const std::string key = FreeBackupKey(store);
    store.Copy(kKey, key);
    lastBackupKey_ = key;
    std::string line = "SaveData: " + problem + "; it is kept under \"" + key + "\" and " + std::string(outcome);
    std::replace(line.begin(), line.end(), '\n', ' ');
    engine().log().Error(line);
}

bool SaveDataManager::Write(std::string text) {
    engine::PreferenceStore* store = Store();
    if (!store) {
        spare_ = std::move(text);
        return false;
    }
    // The text moves into the store, and the one it replaces keeps its memory for the next save: a large save
    // written into fresh memory each time costs more in page faults than in writing.
    spare_ = store->ReplaceString(kKey, std::move(text));
    if (store->Save()) return true;
    // The store has logged why; the player is told too, or the coins and progress on screen would seem safe. The
    // change stays pending, so the next save moment tries again.
    NoticeToast::Tell(engine(), notice::kSaveFailed);
    return false;
}

bool SaveDataManager::Save() {
    if (!saveData_) Load();
    return Write(engine::ToJsonText(*saveData_, std::move(spare_)));
}

bool SaveDataManager::SaveNow() {
    if (!saveData_) Load();
    engine::PreferenceStore* store = Store();
    if (!store) return false;
    std::string text = engine::ToJsonText(*saveData_, std::move(spare_));
    // Nothing changed since the record was last made durable (and no one replaced the stored text): no disk work.
    if (store->IsSavedString(kKey, text)) {
        spare_ = std::move(text);
        return true;
    }
    return Write(std::move(text));
}

void SaveDataManager::Register(engine::Registry& registry) {
    registry.Add<SaveDataManager>()
        // The registry reads through const; reading the record may load it, as the property does for every reader.
        .Property("SaveData",
                  [](const SaveDataManager& manager) { return const_cast<SaveDataManager&>(manager).SaveData(); },
                  // Assigned into the held record, so every holder of a reference sees the change.
                  [](SaveDataManager& manager, game::SaveData value) { manager.SaveData() = std::move(value); })
        .Operation("Load", &SaveDataManager::Load)
        .Operation("Save", &SaveDataManager::Save)
        .Operation("SaveNow", &SaveDataManager::SaveNow)
        .StaticProperty("Instance", [](engine::Engine& e) { return SaveDataManager::InstanceHandle(e); });
}

}  // namespace game
