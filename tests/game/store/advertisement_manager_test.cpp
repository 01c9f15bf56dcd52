// The adverts before any network exists.
#include <gtest/gtest.h>

#include "game/store/AdvertisementManager.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

class AdvertisementManagerTest : public test::GameFixture {};

TEST_F(AdvertisementManagerTest, WithNoVideoReadyShowVideoShowsNothingAndCallsNothing) {
    Install();
    AdvertisementManager::ShowVideo(engine_, [](bool) { FAIL() << "no manager: nothing may be called"; });
    Add<AdvertisementManager>("Ads");
    Frame();
    EXPECT_FALSE(AdvertisementManager::IsVideoReady());
    int calls = 0;
    AdvertisementManager::ShowVideo(engine_, [&](bool) { ++calls; });
    AdvertisementManager::ShowVideo(engine_, nullptr);
    Frame();
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace game
