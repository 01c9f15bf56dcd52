#pragma once
// The game scene on the desktop's own services (the sandbox store or none, the house adverts, the clipboard share
// sheet) over the headless backend, played as a player plays it: taps through the seam and frames of real length.
// The data folder is the fixture's, so a test can start the game again on the same saved data.
//
//   test::DesktopGame game(R"({"store":{"sandbox":true}})");   // the data folder's settings.json
//   auto round = game.Start(R"({"coins":300})");                // a runtime, booted on this saved record
//   game.TapAndWait(*round, "/Canvas/MainMenu/PlayButton");
//   game.SpellAnswer(*round);                                    // taps the keys of the current answer
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/backend/Clipboard.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/puzzle/LevelController.h"
#include "game/save/SaveDataManager.h"
#include "tests/support/GameRuntime.h"

namespace test {

// A clipboard that keeps what was put on it.
class MemoryClipboard final : public engine::Clipboard {
public:
    bool SetText(std::string_view text, std::string* /*error*/) override {
        text_ = std::string(text);
        return true;
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

class DesktopGame {
public:
    explicit DesktopGame(std::string_view settings = "{}") {
        std::ofstream(data_.path() / "settings.json", std::ios::trunc) << settings;
    }

    // A runtime on the desktop services and this data folder, booted into the game scene (on `record` as the saved
    // record when given) and run for half a second. Its share sheet copies to clipboard(); its log is captured from
    // before the boot (engine().log().TakeCaptured()).
    std::unique_ptr<GameRuntime> Start(std::string_view record = {}) {
        auto game = std::make_unique<GameRuntime>(GameRuntime::DesktopSettings(data_.path()));
        game->runtime().services().SetClipboard(&clipboard_, nullptr);
        game->engine().log().StartCapture();
        app::BootRequest boot;
        if (!record.empty()) boot.prefs.push_back({"SaveData", std::string(record)});
        game->Boot(boot);
        game->Frames(30);
        return game;
    }

    static void TapAndWait(GameRuntime& game, std::string_view ref, int frames = 30) {
        engine::SceneObject* object = game.Find(ref);
        ASSERT_NE(object, nullptr) << ref;
        game.Tap(*object);
        game.Frames(frames);
    }
    // Buys `product` (the store panel's button name, "Buy1k") from the main menu, confirming the sandbox's dialog.
    static void BuyInSandbox(GameRuntime& game, std::string_view product) {
        TapAndWait(game, "/Canvas/MainMenu/StoreButton");
        TapAndWait(game, "/Canvas/StorePanel/Box/" + std::string(product));
        TapAndWait(game, "/Canvas/PurchasePrompt/Dialog/Box/BuyButton");
    }
    // Taps, for each letter of the current answer, a key that shows it and can still be pressed.
    static void SpellAnswer(GameRuntime& game) {
        const game::Level* level = game::LevelController::Instance(game.engine())->CurrentLevel();
        ASSERT_NE(level, nullptr);
        const std::optional<std::u32string> letters = engine::utf8::Decode(level->correctName, nullptr);
        ASSERT_TRUE(letters.has_value());
        for (const char32_t code : *letters) {
            const std::string letter = engine::utf8::Encode(code);
            bool tapped = false;
            for (int i = 0; i < 10 && !tapped; ++i) {
                const std::string key = "/Canvas/Gameplay/Keyboard/Key" + std::to_string(i) + "/Button";
                engine::SceneObject* button = game.Find(key);
                const engine::SceneObject* label = game.Find(key + "/Label");
                if (!button || !label || label->GetComponent<engine::Text>()->text != letter ||
                    !button->GetComponent<engine::Button>()->interactable)
                    continue;
                game.Tap(*button);
                game.Frames(2);
                tapped = true;
            }
            ASSERT_TRUE(tapped) << "no key shows " << letter;
        }
    }
    static int32_t Coins(GameRuntime& game) { return game::SaveDataManager::Instance(game.engine())->SaveData().coins; }
    static bool Active(GameRuntime& game, std::string_view ref) {
        const engine::SceneObject* object = game.Find(ref);
        return object && object->activeInHierarchy();
    }

    // Active and faded fully in: a player sees it.
    static bool Shown(GameRuntime& game, std::string_view ref) {
        const engine::SceneObject* object = game.Find(ref);
        if (!object || !object->activeInHierarchy()) return false;
        const auto* group = object->GetComponent<engine::CanvasGroup>();
        return !group || group->alpha() >= 0.99f;
    }

    const std::filesystem::path& dataDir() const { return data_.path(); }
    const MemoryClipboard& clipboard() const { return clipboard_; }

private:
    const engine::TempFolder data_ = NewTempFolder("kalimor-desktop-");
    MemoryClipboard clipboard_;  // outlives the runtimes that copy to it
};

}  // namespace test
