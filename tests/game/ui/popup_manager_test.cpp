// The popup rotation: a popup every ten round starts (forty once the game has been left), one panel drawn at random,
// holding the countdown until the player touches the screen.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/input/Key.h"
#include "game/ui/PopupManager.h"
#include "tests/game/ui/UiFixture.h"

namespace game {
namespace {

class PopupManagerTest : public test::UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        MakeManager();
    }

    void MakeManager() {
        container = &engine_->CreateObject("Popups");
        container->SetActive(false);
        popups = &Add<PopupManager>("PopupManager");
        popups->popupPanel = container->handle();
        for (size_t i = 0; i < panels.size(); ++i) {
            panels[i] = &engine_->CreateObject("Panel" + std::to_string(i), container);
            panels[i]->SetActive(false);
            popups->panels.push_back(panels[i]->handle());
        }
        Frames(1);  // its start
    }

    bool Showing() { return PopupManager::Static(*engine_).IsShowing; }
    void RoundStart() { levels->OnLevelStart.Raise(); }
    // The round starts (1-based) at which the container was made active, out of `count`.
    std::vector<int> PopupRounds(int count) {
        std::vector<int> shown;
        for (int round = 1; round <= count; ++round) {
            RoundStart();
            if (container->activeSelf()) {
                shown.push_back(round);
                container->SetActive(false);  // as its close control does
            }
        }
        return shown;
    }
    int ActivePanels() const {
        int active = 0;
        for (const engine::SceneObject* panel : panels) active += panel->activeSelf() ? 1 : 0;
        return active;
    }

    engine::SceneObject* container = nullptr;
    PopupManager* popups = nullptr;
    std::array<engine::SceneObject*, 3> panels{};
};

TEST_F(PopupManagerTest, OnAFreshInstallEveryTenthRoundStartAfterTheFirstShowsOnePanel) {
    EXPECT_EQ(PopupManager::Instance(*engine_), popups);
    EXPECT_EQ(PopupRounds(31), (std::vector<int>{11, 21, 31}));
    EXPECT_TRUE(Showing());
    EXPECT_EQ(ActivePanels(), 1);
    EXPECT_EQ(popups->counter(), 0);
}

TEST_F(PopupManagerTest, APopupHoldsTheCountdownUntilAKeyOrTheFingerGoesDown) {
    PopupRounds(11);
    ASSERT_TRUE(Showing());
    Frames(120);
    EXPECT_TRUE(Showing());
    host_->input().QueueKey(engine::Key::Space, true);
    Frames(1);
    EXPECT_FALSE(Showing());
    host_->input().QueueKey(engine::Key::Space, false);

    // A finger still on the screen from before clears it within a frame or two.
    host_->input().QueuePointer(true);
    Frames(1);
    PopupRounds(10);
    ASSERT_TRUE(Showing());
    Frames(2);
    EXPECT_FALSE(Showing());
}

TEST_F(PopupManagerTest, LeavingTheGameOnceMakesPopupsFourTimesRarerFromThenOnAndInLaterLaunches) {
    PopupRounds(11);
    ASSERT_TRUE(Showing());
    engine_->SetFocus(false);
    EXPECT_EQ(store_->GetInt(PopupManager::kCounterKey, 0), 1);
    EXPECT_FALSE(store_->HasUnsavedChanges());  // kept at once: the system may end a game in the background
    EXPECT_TRUE(Showing());
    engine_->SetFocus(true);
    EXPECT_FALSE(Showing());
    EXPECT_EQ(PopupRounds(40), (std::vector<int>{40}));  // the running count meets the new interval

    engine_->Destroy(popups->object());
    engine_->Destroy(*container);
    Frames(1);
    MakeManager();  // as the next launch makes it
    EXPECT_EQ(PopupRounds(81), (std::vector<int>{41, 81}));
}

TEST_F(PopupManagerTest, EachPanelComesAboutAsOftenAsTheOthers) {
    std::array<int, 3> shown{};
    for (int popup = 0; popup < 3000; ++popup) {
        for (int round = 0; round < PopupManager::kInterval + (popup == 0 ? 1 : 0); ++round) RoundStart();
        ASSERT_EQ(ActivePanels(), 1);
        for (size_t i = 0; i < panels.size(); ++i) shown[i] += panels[i]->activeSelf() ? 1 : 0;
    }
    for (int count : shown) EXPECT_NEAR(count, 1000, 100);
}

TEST_F(PopupManagerTest, AManagerThatGoesAwayWhileAPopupHoldsTheCountdownLetsItGo) {
    PopupRounds(11);
    ASSERT_TRUE(Showing());
    engine_->Destroy(popups->object());  // its scene replaced, say
    Frames(1);
    EXPECT_FALSE(Showing());
}

TEST_F(PopupManagerTest, WithoutPanelsTheContainerShowsAlone) {
    popups->panels.clear();
    for (int round = 0; round < 11; ++round) RoundStart();
    EXPECT_TRUE(container->activeSelf());
    EXPECT_EQ(ActivePanels(), 0);
    EXPECT_TRUE(Showing());
}

}  // namespace
}  // namespace game
