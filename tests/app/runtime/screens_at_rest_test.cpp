// Every screen and panel of the game scene comes to rest once its entrance has played: with nobody touching the game,
// the desktop then runs no frame at the game's asking (only its idle looks at the services' answers) until the player
// acts, a service answers or a time-out is due. Each screen is reached as a player reaches it, through the seam, and
// the desktop's loop is played on the manual clock (test::GameRuntime::Idle), so a routine, an animator or a delayed
// call that keeps asking for frames where nothing moves is caught, with the lines that say what it is.
//
// What keeps moving, and why: a running countdown (the round's bar shrinks every frame), the offer popup's timer (it
// ticks once a second, so it asks for a frame a second), and the rewarded advert's countdown until it has run out.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/store/AdvertisementManager.h"
#include "game/store/ShareNotice.h"
#include "tests/support/GameRuntime.h"

namespace app {
namespace {

using nlohmann::json;

constexpr std::string_view kAnswer = "قط";
// Long enough for any screen's entrance: a slide takes under a second, the coin count-up under three.
constexpr double kEntranceSeconds = 4;
constexpr double kWatchSeconds = 10;
constexpr int kMovingFrames = 55 * 10;  // about 60 a second over the watch

// A boot of the game scene on twenty puzzles with the same two-letter answer, `played` of them played already (past
// the tutorial's rounds, none holds the countdown) and 400 coins.
json BootCommand(int played) {
    json levels = json::array();
    for (int i = 0; i < 20; ++i)
        levels.push_back({{"spriteName", "p" + std::to_string(i)}, {"correctName", kAnswer}, {"level", i + 1},
                          {"correctMessage", "أحسنت!"}, {"wrongMessage", "انتهى الوقت"}});
    json records = json::array();
    for (int i = 0; i < played; ++i) records.push_back({{"levelIndex", i}, {"wonLevel", true}});
    const json save = {{"levelSaveDatas", records}, {"coins", 400}};
    return {{"do", "boot"}, {"scene", 1}, {"levels", levels}, {"prefs", {{"SaveData", save.dump()}}}};
}

class ScreensAtRest : public ::testing::Test {
protected:
    // The scripted services, which a test answers itself.
    virtual app::RuntimeSettings Settings() { return test::GameRuntime::Settings(); }
    void SetUp() override { game_ = std::make_unique<test::GameRuntime>(Settings()); }

    test::GameRuntime& game() { return *game_; }
    json Do(const json& command) {
        const json reply = game_->Do(command);
        EXPECT_EQ(reply.value("ok", false), true) << command.dump() << " -> " << reply.dump();
        return reply;
    }
    json Get(std::string_view target, std::string_view component, std::string_view field) {
        return Do({{"do", "get"}, {"target", target}, {"component", component}, {"field", field}})["value"];
    }
    void Set(std::string_view target, std::string_view field, const json& value) {
        Do({{"do", "set"}, {"target", target}, {"field", field}, {"value", value}});
    }
    void SetTimer(double seconds) {
        Do({{"do", "set"}, {"target", "LevelController"}, {"component", "LevelController"}, {"field", "timer"},
            {"value", seconds}});
    }
    void Call(std::string_view target, std::string_view method) {
        Do({{"do", "call"}, {"target", target}, {"component", target}, {"method", method}});
    }
    void Service(json command) {
        command["do"] = "service";
        Do(command);
    }
    bool Active(std::string_view ref) {
        const engine::SceneObject* object = game_->Find(ref);
        return object && object->activeInHierarchy();
    }
    // A tap as the player's finger gives it, through the input source.
    void Tap(std::string_view ref) {
        engine::SceneObject* object = game_->Find(ref);
        ASSERT_NE(object, nullptr) << ref;
        game_->Tap(*object);
    }
    void Spell(std::string_view answer) {
        std::set<int> used;
        for (size_t at = 0; at < answer.size(); at += 2) {  // two bytes per Arabic letter
            const std::string letter(answer.substr(at, 2));
            for (int i = 0; i < 10; ++i) {
                const std::string key = "/Canvas/Gameplay/Keyboard/Key" + std::to_string(i) + "/Button";
                if (used.count(i) || Get(key + "/Label", "Text", "text") != letter) continue;
                used.insert(i);
                Tap(key);
                game_->Frames(2);
                break;
            }
        }
    }

    // The frames the game asks for while nobody touches it for ten seconds, once its entrance has played.
    int FramesAtRest() {
        game_->Idle(kEntranceSeconds);
        return game_->Idle(kWatchSeconds);
    }
    void ExpectAtRest(std::string_view where) {
        EXPECT_EQ(FramesAtRest(), 0) << where << " keeps asking for frames:" << game_->WhatMoves();
    }
    void ExpectMoving(std::string_view where) {
        EXPECT_GE(FramesAtRest(), kMovingFrames) << where << " stands still:" << game_->WhatMoves();
    }

    // Declared first: the runtime is gone before the folder (which may hold its settings) is removed.
    const engine::TempFolder data_ = test::NewTempFolder("kalimor-screens-at-rest-");
    std::unique_ptr<test::GameRuntime> game_;
};

TEST_F(ScreensAtRest, TheMenuTheStoreItsOfferAndTheSettings) {
    Do({{"do", "boot"}, {"scene", 1}});
    ExpectAtRest("the main menu");
    Tap("/Canvas/MainMenu/StoreButton");
    ExpectAtRest("the store, its purchasing not yet initialised");
    Service({{"name", "iap"}, {"action", "initialize"}, {"ok", true}});
    ExpectAtRest("the store");
    Tap("/Canvas/StorePanel/Box/Buy3k");
    ExpectAtRest("the store's offer");
    ASSERT_TRUE(Active("/Canvas/ShopOfferPanel"));
    Tap("/Canvas/ShopOfferPanel/Box/CloseButton");
    ExpectAtRest("the store, its offer closed");
    Tap("/Canvas/StorePanel/Box/CloseButton");
    ExpectAtRest("the main menu after the store");
    Tap("/Canvas/MainMenu/SettingsButton");
    ExpectAtRest("the settings");
    ASSERT_TRUE(Active("/Canvas/SettingsPanel"));
    game::ShareNotice::Instance(game().engine())->Show();
    ExpectAtRest("the share sheet over the settings");
    Tap("/Canvas/ShareNotice/Sheet/Box/CloseButton");
    ExpectAtRest("the settings once the share sheet has closed");
    Tap("/Canvas/SettingsPanel/Box/CloseButton");
    ExpectAtRest("the main menu after the settings");
}

TEST_F(ScreensAtRest, TheSponsorScreenInEachOfItsStates) {
    Do({{"do", "boot"}, {"scene", 1}});
    const std::string field = "/Canvas/SpecialCodes/InputPanel/Field";
    const std::string check = "/Canvas/SpecialCodes/InputPanel/CheckButton";
    Tap("/Canvas/MainMenu/SponsorButton");
    ExpectAtRest("the sponsor screen reading the codes");
    Service({{"name", "db"}, {"action", "answer"}, {"fail", true}});
    ExpectAtRest("the sponsor screen whose codes could not be read");
    Tap("/Canvas/SpecialCodes/BackButton");
    ExpectAtRest("the main menu after the sponsor screen");
    Tap("/Canvas/MainMenu/SponsorButton");
    ExpectAtRest("the sponsor screen reading the codes again");
    Service({{"name", "db"}, {"action", "answer"}, {"keys", {"alpha", "beta", "gamma"}}});
    ExpectAtRest("the sponsor screen waiting for the pictures' addresses");
    for (const char* code : {"alpha", "beta", "gamma"})
        Service({{"name", "storage"}, {"action", "answer"}, {"file", std::string(code) + ".png"},
                 {"url", std::string("https://sponsors.example/") + code + ".png"}});
    ExpectAtRest("the sponsor screen waiting for a code");

    // Two codes in one visit, each through the loading panel, its picture and the coin panel.
    for (const char* code : {"alpha", "beta"}) {
        Do({{"do", "text"}, {"target", field}, {"value", code}});
        Tap(check);
        ExpectAtRest(std::string("the loading panel of ") + code);
        ASSERT_TRUE(Active("/Canvas/SpecialCodes/LoadingPanel")) << code;
        const std::string url = std::string("https://sponsors.example/") + code + ".png";
        Service({{"name", "http"}, {"action", "respond"}, {"url", url}, {"status", 200}, {"image", {64, 48}}});
        ExpectAtRest(std::string("the picture of ") + code);
        ASSERT_TRUE(Active("/Canvas/SpecialCodes/EnteredPanel")) << code;
        Tap("/Canvas/SpecialCodes/EnteredPanel/CollectButton");
        ExpectAtRest(std::string("the coins of ") + code + " counted up");
    }
    EXPECT_EQ(Do({{"do", "record"}})["value"]["coins"], 250 + 2 * 3000);  // a new player's coins and two rewards

    // A picture that never comes: the loading panel asks for no frame until its 15 s bound, when one comes to close
    // it and say so.
    Do({{"do", "text"}, {"target", field}, {"value", "gamma"}});
    Tap(check);
    ExpectAtRest("the loading panel of a picture that does not come");
    ASSERT_TRUE(Active("/Canvas/SpecialCodes/LoadingPanel"));
    EXPECT_EQ(game().Idle(2), 1) << game().WhatMoves();
    EXPECT_FALSE(Active("/Canvas/SpecialCodes/LoadingPanel"));
    EXPECT_EQ(Get("/Canvas/SpecialCodes/InputPanel/Message", "Text", "text"),
              "تعذر تحميل صورة الراعي، حاول مرة أخرى");
    ExpectAtRest("the sponsor screen after the time-out");
    Tap("/Canvas/SpecialCodes/BackButton");
    ExpectAtRest("the main menu after two codes");
}

TEST_F(ScreensAtRest, ARoundMovesAndItsPanelsRest) {
    Do(BootCommand(6));
    Tap("/Canvas/MainMenu/PlayButton");
    ExpectMoving("a round");
    Do({{"do", "key"}, {"key", "Escape"}});
    ExpectAtRest("the main menu with a round behind it");
    Tap("/Canvas/MainMenu/PlayButton");
    ExpectMoving("the round again");

    // Below half time the helping hand taps its key over and over; at the win it holds still with the board.
    SetTimer(5);
    game().Frames(2);
    ASSERT_EQ(Get("LevelController", "LevelController", "isHelpingHandShowing"), true);
    Spell(kAnswer);
    ASSERT_TRUE(Active("/Canvas/Gameplay/WinPanel"));
    ExpectAtRest("the win panel");
    Tap("/Canvas/Gameplay/WinPanel/Box/NextButton");
    game().Frames(30);
    ASSERT_TRUE(Active("/Canvas/CoinPanel"));
    ExpectMoving("the next round, after the coin panel");
    EXPECT_FALSE(Active("/Canvas/CoinPanel"));

    SetTimer(0.2);
    game().Frames(30);
    ASSERT_TRUE(Active("/Canvas/Gameplay/LosePanel"));
    ExpectAtRest("the lose panel, with the helping hand behind it");
    Tap("/Canvas/Gameplay/LosePanel/Box/RetryButton");
    ExpectMoving("the round after a loss");

    // The special offer holds the countdown: the round rests behind it.
    Call("SpecialOfferManager", "ShowGiftButton");
    Tap("/Canvas/Gameplay/HUD/GiftHolder/GiftButton");
    game().Frames(2);
    ASSERT_TRUE(Active("/Canvas/Gameplay/OfferPopup"));
    ExpectAtRest("the special offer");
    Tap("/Canvas/Gameplay/OfferPopup/Box/CloseButton");
    ExpectMoving("the round after the special offer");
}

TEST_F(ScreensAtRest, APopupHoldsTheRoundAtRestAndItsOfferTimerTicksOnceASecond) {
    Do(BootCommand(6));
    Tap("/Canvas/MainMenu/PlayButton");
    game().Idle(kEntranceSeconds);
    // The tenth round start after this one shows a popup, which waits for the finger.
    for (int i = 0; i < 10 && !Active("/Canvas/Gameplay/Popups"); ++i) {
        Call("LevelController", "PlayGame");
        game().Frames(1);
    }
    ASSERT_TRUE(Active("/Canvas/Gameplay/Popups"));
    for (const char* panel : {"Tip", "Rest", "Offer"}) {
        for (const char* each : {"Tip", "Rest", "Offer"})
            Set(std::string("/Canvas/Gameplay/Popups/") + each, "activeSelf", std::string_view(each) == panel);
        if (std::string_view(panel) == "Offer") {
            const int frames = FramesAtRest();
            EXPECT_GE(frames, kWatchSeconds - 1) << game().WhatMoves();
            EXPECT_LE(frames, kWatchSeconds + 1) << game().WhatMoves();
        } else {
            ExpectAtRest(std::string("the popup ") + panel);
        }
    }
    // The finger lets the round go on.
    Do({{"do", "pointer"}, {"down", true}});
    game().Frames(2);
    Do({{"do", "pointer"}, {"down", false}});
    ExpectMoving("the round after the popup");
}

TEST_F(ScreensAtRest, TheTutorialHoldsANewPlayersFirstRoundAtRest) {
    Do(BootCommand(0));
    Tap("/Canvas/MainMenu/PlayButton");
    game().Frames(40);
    ASSERT_TRUE(Active("/Canvas/Gameplay/Tutorial"));
    ExpectAtRest("the tutorial");
    Tap("/Canvas/Gameplay/Tutorial/Box/CloseButton");
    ExpectMoving("the round after the tutorial");
}

// The desktop's own services: the house adverts' cards and the sandbox store's dialog.
class DesktopScreensAtRest : public ScreensAtRest {
protected:
    app::RuntimeSettings Settings() override {
        std::ofstream(data_.path() / "settings.json", std::ios::trunc) << R"({"store":{"sandbox":true}})";
        return test::GameRuntime::DesktopSettings(data_.path());
    }
};

TEST_F(DesktopScreensAtRest, TheAdvertCardsAndTheSandboxStoresDialog) {
    Do({{"do", "boot"}, {"scene", 1}});
    ExpectAtRest("the main menu with the banner");
    ASSERT_TRUE(Active("/Canvas/Adverts/Banner"));
    Tap("/Canvas/MainMenu/SettingsButton");
    game().Idle(kEntranceSeconds);
    Tap("/Canvas/SettingsPanel/Box/VideoButton");
    game().Frames(2);
    ASSERT_TRUE(Active("/Canvas/Adverts/Rewarded"));
    // Its countdown moves until it has run out; then the card waits for its close button.
    EXPECT_GE(game().Idle(4), 4 * 55) << game().WhatMoves();
    ExpectAtRest("the rewarded card, watched");
    Tap("/Canvas/Adverts/Rewarded/Box/CloseButton");
    ExpectAtRest("the settings after the rewarded card");
    game::AdvertisementManager::ShowInterstitial(game().engine());
    game().Frames(2);
    ASSERT_TRUE(Active("/Canvas/Adverts/Interstitial"));
    ExpectAtRest("the interstitial card");
    Tap("/Canvas/Adverts/Interstitial/Box/CloseButton");
    Tap("/Canvas/SettingsPanel/Box/CloseButton");
    ExpectAtRest("the main menu after the adverts");

    Tap("/Canvas/MainMenu/StoreButton");
    game().Idle(kEntranceSeconds);
    Tap("/Canvas/StorePanel/Box/Buy1k");
    game().Frames(2);
    ASSERT_TRUE(Active("/Canvas/PurchasePrompt/Dialog"));
    ExpectAtRest("the sandbox store's dialog");
    Tap("/Canvas/PurchasePrompt/Dialog/Box/CancelButton");
    ExpectAtRest("the store after the dialog");
}

}  // namespace
}  // namespace app
