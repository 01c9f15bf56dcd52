// The special offer: its gift button, the panel it opens and the flag other parts read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/store/SpecialOfferManager.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

using ::testing::HasSubstr;

// Both tests call the offer directly and run no frames, so each effect must be visible as soon as
// the call returns. Opening goes through the gift button: OpenPanel clicks it, and the click's
// subscriber calls Show, which raises the static IsShowing flag until Hide lowers it.
class SpecialOfferManagerTest : public test::GameFixture {};

TEST_F(SpecialOfferManagerTest, TheGiftButtonsHolderShowsAndOpeningThePanelIsAClickOnTheGiftButton) {
    Install();
    engine::SceneObject& holder = engine_.CreateObject("GiftHolder");
    engine::Button& gift = engine_.CreateObject("Gift", &holder).AddComponent<engine::Button>();
    // The gift button is a child of the holder, so hiding the holder hides the button too.
    holder.SetActive(false);
    SpecialOfferManager& offer = Add<SpecialOfferManager>("Offer");
    EXPECT_EQ(SpecialOfferManager::Instance(engine_), &offer);
    // ShowGiftButton activates this object, so it must be the button's parent for the second
    // OpenPanel to reach a clickable button.
    offer.panel = holder.handle();
    offer.giftButton = gift.handleAs<engine::Button>();
    int clicks = 0;
    const engine::Subscription countsClicks = gift.clicked.Add([&] {
        ++clicks;
        offer.Show();
    });

    offer.OpenPanel();  // the button is hidden, so a click does nothing
    EXPECT_EQ(clicks, 0);
    offer.ShowGiftButton();
    EXPECT_TRUE(holder.activeSelf());
    offer.OpenPanel();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(SpecialOfferManager::Static(engine_).IsShowing);
    offer.Hide();
    EXPECT_FALSE(SpecialOfferManager::Static(engine_).IsShowing);
}

TEST_F(SpecialOfferManagerTest, AnOfferWithoutItsSceneObjectsSaysWhatIsMissing) {
    Install();
    SpecialOfferManager& offer = Add<SpecialOfferManager>("Offer");
    offer.ShowGiftButton();
    offer.OpenPanel();
    // ElementsAre requires exactly these two errors in call order: ShowGiftButton misses the
    // panel, then OpenPanel misses the button.
    EXPECT_THAT(ErrorLines(), ::testing::ElementsAre(HasSubstr("no panel is set"), HasSubstr("no giftButton is set")));
}

}  // namespace
}  // namespace game
