// Two runtimes of the shipped game in one process, played in turns through their own drivers: each has its own
// published managers, play flags, events and tool schedulers, so nothing one does shows in the other, and either
// may end first.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/puzzle/LevelController.h"
#include "game/save/SaveDataManager.h"
#include "game/ui/GameManager.h"
#include "game/ui/PopupManager.h"
#include "tests/support/GameRuntime.h"
#include "tools/events/EventManagerTools.h"
#include "tools/routines/IEnumeratorTools.h"

namespace app {
namespace {

using nlohmann::json;

// One runtime and the driver session that plays it.
class Player {
public:
    Player(uint64_t seed, int32_t coins) : game_([seed] {
        RuntimeSettings settings = ::test::GameRuntime::Settings();
        settings.seed = seed;
        return settings;
    }()) {
        // Six puzzles played already (past the tutorial's rounds), none of them in this small catalogue.
        json records = json::array();
        for (int i = 0; i < 6; ++i) records.push_back({{"levelIndex", 100 + i}, {"wonLevel", true}});
        const json save = {{"levelSaveDatas", records}, {"coins", coins}};
        const json levels = json::array({{{"spriteName", "moon"}, {"correctName", "قمر"}, {"level", 1}},
                                         {{"spriteName", "sun"}, {"correctName", "شمس"}, {"level", 2}}});
        EXPECT_EQ(Do({{"do", "boot"}, {"scene", 1}, {"levels", levels}, {"prefs", {{"SaveData", save.dump()}}}}),
                  json({{"ok", true}, {"scene", 1}}));
    }

    json Do(const json& command) { return game_.Do(command); }
    json Static(const char* component, const char* field) {
        const json reply = Do({{"do", "get"}, {"component", component}, {"field", field}});
        EXPECT_TRUE(reply.value("ok", false)) << reply.dump();
        return reply.value("value", json());
    }
    void Frames(int n) { EXPECT_EQ(Do({{"do", "frames"}, {"n", n}}).value("ok", false), true); }
    void Tap(const std::string& target) { EXPECT_EQ(Do({{"do", "tap"}, {"target", target}}), json({{"ok", true}})); }

    // Taps the keys that spell the round's answer, as a player would.
    void SpellTheAnswer() {
        game::LevelController& round = Round();
        const std::string answer = round.CurrentLevel()->correctName;
        // The answers here are Arabic letters, two bytes each in UTF-8.
        for (size_t at = 0; at + 1 < answer.size(); at += 2) {
            const std::string letter = answer.substr(at, 2);
            for (const auto& key : round.keyboardCharacters) {
                auto* button = key->GetComponentInChildren<engine::Button>();
                auto* label = button->object().GetComponentInChildren<engine::Text>();
                if (!button->interactable || label->text != letter) continue;
                Tap(button->object().path());
                Frames(1);
                break;
            }
        }
    }

    engine::Engine& engine() { return game_.engine(); }
    game::LevelController& Round() { return *game::LevelController::Instance(engine()); }
    int32_t Coins() { return game::SaveDataManager::Instance(engine())->SaveData().coins; }

private:
    ::test::GameRuntime game_;
};

TEST(TwoRuntimes, ShareNoInstancesFlagsEventsOrSchedulersWhilePlayedInTurns) {
    auto a = std::make_unique<Player>(1, 300);
    Player b(2, 1000);
    engine::Engine& engineA = a->engine();

    // Their managers and tool hosts are their own, each in its own engine.
    EXPECT_NE(&a->Round(), &b.Round());
    EXPECT_EQ(&a->Round().engine(), &engineA);
    EXPECT_EQ(&b.Round().engine(), &b.engine());
    EXPECT_NE(game::SaveDataManager::Instance(engineA), game::SaveDataManager::Instance(b.engine()));
    EXPECT_NE(&CorvelTools::EventManagerTools::Instance(engineA), &CorvelTools::EventManagerTools::Instance(b.engine()));
    EXPECT_NE(&CorvelTools::IEnumeratorTools::Instance(engineA), &CorvelTools::IEnumeratorTools::Instance(b.engine()));

    // A starts playing; B has not: the play flag and the round follow each one's own play control.
    int startsSeenInA = 0;
    const engine::Subscription countsA =
        game::GameManager::Static(engineA).OnGameStart.Add([&startsSeenInA] { ++startsSeenInA; });
    a->Tap("/Canvas/MainMenu/PlayButton");
    a->Frames(40);
    b.Frames(40);
    EXPECT_EQ(a->Static("GameManager", "IsGameRunning"), true);
    EXPECT_EQ(b.Static("GameManager", "IsGameRunning"), false);
    EXPECT_TRUE(a->Round().roundInProgress());
    EXPECT_FALSE(b.Round().roundInProgress());
    EXPECT_EQ(startsSeenInA, 1);

    b.Tap("/Canvas/MainMenu/PlayButton");
    b.Frames(40);
    EXPECT_EQ(startsSeenInA, 1);  // B's play raised B's event only
    EXPECT_EQ(b.Static("GameManager", "OnGameStart"), 2);  // its do-nothing handler and its round controller
    EXPECT_EQ(a->Static("GameManager", "OnGameStart"), 3);  // A's, and this test's

    // Each countdown moves with its own engine's frames only.
    const float timerA = a->Round().timer, timerB = b.Round().timer;
    a->Frames(60);
    EXPECT_NEAR(a->Round().timer, timerA - 1, 0.02);
    EXPECT_EQ(b.Round().timer, timerB);
    b.Frames(30);
    EXPECT_NEAR(b.Round().timer, timerB - 0.5, 0.02);
    EXPECT_NEAR(a->Round().timer, timerA - 1, 0.02);
    EXPECT_FLOAT_EQ(a->Static("EventManagerTools", "time").get<float>(), static_cast<float>(engineA.clock().time));
    EXPECT_FLOAT_EQ(b.Static("EventManagerTools", "time").get<float>(), static_cast<float>(b.engine().clock().time));

    // A popup flag raised in B holds B's countdown, not A's.
    EXPECT_EQ(b.Do({{"do", "set"}, {"component", "PopupManager"}, {"field", "IsShowing"}, {"value", true}}),
              json({{"ok", true}}));
    EXPECT_TRUE(game::PopupManager::Static(b.engine()).IsShowing);
    EXPECT_FALSE(game::PopupManager::Static(engineA).IsShowing);
    const float heldB = b.Round().timer, runningA = a->Round().timer;
    a->Frames(30);
    b.Frames(30);
    EXPECT_NEAR(a->Round().timer, runningA - 0.5, 0.02);
    EXPECT_EQ(b.Round().timer, heldB);

    // A win in A pays A's player alone.
    a->SpellTheAnswer();
    EXPECT_FALSE(a->Round().roundInProgress());
    EXPECT_EQ(a->Coins(), 305);
    EXPECT_EQ(b.Coins(), 1000);
    EXPECT_EQ(a->Static("GameManager", "IsGameRunning"), false);
    EXPECT_EQ(b.Static("GameManager", "IsGameRunning"), true);

    // A ends first; B plays on untouched (its handlers, routines and events never pointed into A).
    a.reset();
    EXPECT_EQ(b.Do({{"do", "set"}, {"component", "PopupManager"}, {"field", "IsShowing"}, {"value", false}}),
              json({{"ok", true}}));
    b.Frames(60);
    EXPECT_NEAR(b.Round().timer, heldB - 1, 0.02);
    b.SpellTheAnswer();
    EXPECT_EQ(b.Coins(), 1005);
}

}  // namespace
}  // namespace app
