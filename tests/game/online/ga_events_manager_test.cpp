// Analytics reports: initialised when the component starts, each report with its exact text, and nowhere to go
// without services.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/online/GA_EventsManager.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

class GA_EventsManagerTest : public test::GameFixture {};

TEST_F(GA_EventsManagerTest, AnalyticsIsInitialisedAtStartAndTheReportsCarryTheirExactTexts) {
    Install();
    services::ScriptedAnalytics& analytics = doubles_.analytics();
    Add<GA_EventsManager>("Analytics");
    EXPECT_TRUE(analytics.calls().empty());  // not before the component starts
    Frame();
    GA_EventsManager::OnWinLevel(engine_, 12);
    GA_EventsManager::OnLoseLevel(engine_, 12);
    GA_EventsManager::ReportLevel(engine_, 0);
    GA_EventsManager::ReportLevel(engine_, 0);
    EXPECT_THAT(analytics.TakeCalls(),
                ::testing::ElementsAre(json{{"call", "initialize"}},
                                       json{{"call", "progression"}, {"status", "complete"}, {"name", "Level Win: 12"}},
                                       json{{"call", "progression"}, {"status", "fail"}, {"name", "Level Lost: 12"}},
                                       json{{"call", "custom"}, {"id", "Level Reported: 0"}},
                                       json{{"call", "custom"}, {"id", "Level Reported: 0"}}));
}

TEST_F(GA_EventsManagerTest, WithoutServicesTheReportsGoNowhereAndTheStartSaysSo) {
    Add<GA_EventsManager>("Analytics");
    Frame();
    GA_EventsManager::OnWinLevel(engine_, 1);  // nothing to report to; must not fail
    EXPECT_THAT(ErrorLines(), ::testing::ElementsAre(HasSubstr("no analytics are sent")));
}

}  // namespace
}  // namespace game
