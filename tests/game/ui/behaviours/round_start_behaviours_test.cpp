// The behaviours that follow round starts: one brings its object back, the other shows it at random.
#include <gtest/gtest.h>

#include "game/ui/behaviours/ActivateOnLevelChange.h"
#include "game/ui/behaviours/FreeWordRandomShow.h"
#include "tests/game/ui/UiFixture.h"

namespace game::test {
namespace {

class RoundStartBehavioursTest : public UiScene {
protected:
    void RoundStart() { levels->OnLevelStart.Raise(); }
};

TEST_F(RoundStartBehavioursTest, AnObjectIsBroughtBackAtEveryRoundStartOnceItHasStarted) {
    engine::SceneObject& hint = engine_->CreateObject("Hint");
    hint.SetActive(false);
    hint.AddComponent<ActivateOnLevelChange>();
    RoundStart();
    EXPECT_FALSE(hint.activeSelf());  // never active, so never started: not listening yet

    hint.SetActive(true);
    Frames(1);
    for (int round = 0; round < 3; ++round) {
        hint.SetActive(false);
        RoundStart();
        EXPECT_TRUE(hint.activeSelf());
    }
    engine_->Destroy(*hint.GetComponent<ActivateOnLevelChange>());
    Frames(1);
    hint.SetActive(false);
    RoundStart();
    EXPECT_FALSE(hint.activeSelf());
}

TEST_F(RoundStartBehavioursTest, AnObjectShowsAtRandomAboutHalfTheRoundStartsAndKeepsDrawingWhileHidden) {
    engine::SceneObject& badge = engine_->CreateObject("FreeWord");
    badge.AddComponent<FreeWordRandomShow>();
    Frames(1);  // its start draws once
    int shown = 0, changes = 0;
    bool last = badge.activeSelf();
    for (int round = 0; round < 2000; ++round) {
        RoundStart();
        shown += badge.activeSelf() ? 1 : 0;
        changes += badge.activeSelf() != last ? 1 : 0;
        last = badge.activeSelf();
    }
    EXPECT_NEAR(shown, 1000, 100);
    EXPECT_NEAR(changes, 1000, 100);  // hidden objects draw again: each round is a fresh coin toss
}

}  // namespace
}  // namespace game::test
