#pragma once
// Owns the one live SaveData of the process: loads it from the preference store (key "SaveData") when the game starts,
// and writes it back as compact JSON when the application quits, gains or loses focus, or is paused or resumed.
// Game code also calls SaveNow() right after a round is settled and after any grant of coins, so nothing the player
// was shown is lost to a crash; SaveNow() touches the disk only when the record changed since it was last made durable.
//
// The store comes from GameServices (see GameServices.h). A stored value that cannot be read as a record (a text that
// is damaged, empty, not an object, of wrong types or nested too deep, or no text at all: a number, binary data, NULL)
// is kept as it was under a backup key ("SaveData.damaged", or "SaveData.damaged.2" and on when that is taken),
// reported in one error line, and play starts from a new record.
// A record that reads but holds values out of range (see RecordRange.h) is kept aside the same way, and play goes on
// from it once corrected, with all the progress that can be kept.
//
// A second manager (a scene holding one loaded again) destroys its own object on creation; the first stays.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SingleInstance.h"
#include "engine/event/Subscription.h"
#include "game/save/SaveData.h"

namespace engine {
class PreferenceStore;
class Registry;
}

namespace game {

class GameServices;

class SaveDataManager : public engine::Component, public engine::SingleInstance<SaveDataManager> {
public:
    static constexpr std::string_view kTypeName = "SaveDataManager";
    static constexpr std::string_view kKey = "SaveData";
    static constexpr std::string_view kBackupKey = "SaveData.damaged";
    // Far deeper than the record's own two levels; deeper text is damage, refused before it can exhaust the stack.
    static constexpr size_t kMaxDepth = 64;

    // Instance(engine): the first manager created in the engine, while it lives.

    // The shared record, loaded first when none is held; the same object every time, changed in place by callers.
    game::SaveData& SaveData();

    // Reads the stored record (defaults when there is none, or when it is damaged; see above). Writes nothing.
    void Load();
    // Writes the record under "SaveData" and makes it durable (the store's Save()). False when it could not be
    // written (a full disk, a read-only folder): the store logs why, the player is told in a short note, and the
    // change stays pending for the next save.
    bool Save();
    // Save() for the moments game code chooses (a settled round, a grant): skipped when the stored text is already
    // this record's and durable.
    bool SaveNow();

    // The backup key the last damaged load used ("" when none).
    const std::string& lastBackupKey() const { return lastBackupKey_; }

    static void Register(engine::Registry& registry);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnFocusChanged(bool focused) override;
    void OnPauseChanged(bool paused) override;
    void OnQuit() override;

private:
    engine::PreferenceStore* Store() const;
    std::string FreeBackupKey(const engine::PreferenceStore& store) const;
    // Copies the stored text under a free backup key and says so in one error line: "SaveData: <problem>; it is kept
    // under "<key>" and <outcome>".
    void KeepAside(engine::PreferenceStore& store, const std::string& problem, std::string_view outcome);
    bool Write(std::string text);

    std::optional<game::SaveData> saveData_;
    engine::Handle<GameServices> services_;
    engine::Subscription sceneLoaded_;
    std::string spare_;  // memory of an earlier text, reused by the next one written
    std::string lastBackupKey_;
};

}  // namespace game
