// The popup manager others reach through its Instance.
#include <gtest/gtest.h>

#include "game/ui/PopupManager.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

class PopupManagerTest : public test::GameFixture {};

TEST_F(PopupManagerTest, PopupManagerIsPublishedWhenItStartsNotWhenItIsCreated) {
    Install();
    PopupManager& popups = Add<PopupManager>("Popups");
    EXPECT_EQ(PopupManager::Instance(engine_), nullptr);
    Frame();
    EXPECT_EQ(PopupManager::Instance(engine_), &popups);
}

}  // namespace
}  // namespace game
