#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/PlatformServices.h"
#include "services/analytics/ScriptedAnalytics.h"
#include "services/leaderboard/ScriptedLeaderboard.h"

namespace services {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

json Calls(ScriptedService& service) {
    json value;
    std::string error;
    EXPECT_TRUE(service.Act("calls", {{"do", "service"}, {"name", service.serviceName()}, {"action", "calls"}}, &value,
                            &error))
        << error;
    return value;
}

TEST(ScriptedServices, RecordCallsByTheirScriptNamesAndHandThemOverOnce) {
    ScriptedAnalytics analytics;
    analytics.Initialize();
    analytics.ProgressionEvent(ProgressionStatus::Complete, "Level Win: 3");
    analytics.ProgressionEvent(ProgressionStatus::Fail, "Level Lost: 3");
    analytics.CustomEvent("Level Reported: 3");
    EXPECT_EQ(Calls(analytics), json::parse(R"([{"call":"initialize"},
        {"call":"progression","status":"complete","name":"Level Win: 3"},
        {"call":"progression","status":"fail","name":"Level Lost: 3"},
        {"call":"custom","id":"Level Reported: 3"}])"));
    EXPECT_EQ(Calls(analytics), json::array());

    ScriptedLeaderboard leaderboard;
    leaderboard.SubmitScore("levels", 0);
    leaderboard.SubmitScore("levels", 9000000000);  // a 64-bit score stays whole
    EXPECT_EQ(Calls(leaderboard), json::parse(R"([{"call":"submit","board":"levels","score":0},
        {"call":"submit","board":"levels","score":9000000000}])"));
}

TEST(ScriptedServices, RefuseUnknownActionsAndStrayFieldsWithoutLosingCalls) {
    ScriptedAnalytics analytics;
    analytics.CustomEvent("kept");
    json value = "untouched";
    std::string error;
    EXPECT_FALSE(analytics.Act("answer", json::object(), &value, &error));
    EXPECT_EQ(error, "analytics: unknown action \"answer\" (actions: calls)");
    EXPECT_FALSE(analytics.Act("calls", {{"action", "calls"}, {"since", 2}}, &value, &error));
    EXPECT_THAT(error, HasSubstr("unknown field \"since\""));
    EXPECT_EQ(value, "untouched");
    EXPECT_EQ(Calls(analytics).size(), 1u);
}

TEST(ScriptedServices, AScriptThatNeverReadsCallsKeepsTheNewestAndSaysHowManyWentUnread) {
    ScriptedAnalytics analytics;
    for (size_t i = 0; i < ScriptedService::kMaxCalls + 3; ++i) analytics.CustomEvent(std::to_string(i));
    const json calls = Calls(analytics);
    ASSERT_EQ(calls.size(), ScriptedService::kMaxCalls + 1);
    EXPECT_EQ(calls[0], json({{"call", "dropped"}, {"count", 3}}));
    EXPECT_EQ(calls[1]["id"], "3");
    EXPECT_EQ(calls.back()["id"], std::to_string(ScriptedService::kMaxCalls + 2));
}

TEST(PlatformServices, TheScriptedSetAnswersItsDoublesByName) {
    auto platform = PlatformServices::Scripted();
    EXPECT_THAT(platform->doubleNames(),
                ::testing::ElementsAre("analytics", "leaderboard", "iap", "ads", "share", "url"));
    ASSERT_NE(platform->Double("analytics"), nullptr);
    EXPECT_EQ(platform->Double("db"), nullptr);
    // The double behind the name is the service the game talks to.
    platform->leaderboard().SubmitScore("levels", 4);
    EXPECT_EQ(Calls(*platform->Double("leaderboard")).size(), 1u);
}

}  // namespace
}  // namespace services
