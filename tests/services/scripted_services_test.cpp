/*
 * Drives the scripted service doubles directly, without a game, and checks what they record and
 * what they answer. A double notes each call made on it, and its Act method lets a script read
 * those notes or play the outside world, as when a store completes a purchase. Reading the calls
 * empties the record, so a test can look at a given call only once. The purchasing tests add a
 * listener that logs each event as text, and there the order matters: a script can answer an
 * initialisation or a restore only after the code under test has asked for it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/PlatformServices.h"
#include "services/analytics/ScriptedAnalytics.h"
#include "services/leaderboard/ScriptedLeaderboard.h"
#include "services/purchasing/ScriptedPurchasing.h"

namespace services {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Goes through the same Act entry that a script uses, so the command must carry the "do" and
// "name" fields too. The calls returned are gone from the double afterwards.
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
    // The first read took all four entries, so the second gets an empty array, not null and not
    // the same list again.
    EXPECT_EQ(Calls(analytics), json::array());

    ScriptedLeaderboard leaderboard;
    leaderboard.SubmitScore("levels", 0);
    // 9000000000 is above 4294967296, the number of values that 32 bits can hold, so a narrower
    // type on the way would change it.
    leaderboard.SubmitScore("levels", 9000000000);  // a 64-bit score stays whole
    EXPECT_EQ(Calls(leaderboard), json::parse(R"([{"call":"submit","board":"levels","score":0},
        {"call":"submit","board":"levels","score":9000000000}])"));
}

TEST(ScriptedServices, RefuseUnknownActionsAndStrayFieldsWithoutLosingCalls) {
    ScriptedAnalytics analytics;
    analytics.CustomEvent("kept");
    // The marker value shows whether a refused action writes to its output; it must still be there
    // after both refusals.
    json value = "untouched";
    std::string error;
    EXPECT_FALSE(analytics.Act("answer", json::object(), &value, &error));
    EXPECT_EQ(error, "analytics: unknown action \"answer\" (actions: calls)");
    // The action is known but the extra field is not. The whole command is refused rather than the
    // field being ignored, so a typing error in a script shows up.
    EXPECT_FALSE(analytics.Act("calls", {{"action", "calls"}, {"since", 2}}, &value, &error));
    EXPECT_THAT(error, HasSubstr("unknown field \"since\""));
    EXPECT_EQ(value, "untouched");
    // The one recorded call survives both refusals, because only a successful read empties the
    // record.
    EXPECT_EQ(Calls(analytics).size(), 1u);
}

TEST(ScriptedServices, AScriptThatNeverReadsCallsKeepsTheNewestAndSaysHowManyWentUnread) {
    ScriptedAnalytics analytics;
    // The ids run from 0 to kMaxCalls + 2, three more than fit, so ids 0, 1 and 2 are the ones
    // pushed out.
    for (size_t i = 0; i < ScriptedService::kMaxCalls + 3; ++i) analytics.CustomEvent(std::to_string(i));
    const json calls = Calls(analytics);
    // The extra entry is the "dropped" notice, which stands before the kept calls and does not use
    // up one of their places.
    ASSERT_EQ(calls.size(), ScriptedService::kMaxCalls + 1);
    EXPECT_EQ(calls[0], json({{"call", "dropped"}, {"count", 3}}));
    EXPECT_EQ(calls[1]["id"], "3");
    EXPECT_EQ(calls.back()["id"], std::to_string(ScriptedService::kMaxCalls + 2));
}

TEST(PlatformServices, TheScriptedSetAnswersItsDoublesByName) {
    auto platform = PlatformServices::Scripted();
    // ElementsAre compares the order as well, so a new double has to be added here at its own
    // position.
    EXPECT_THAT(platform->doubleNames(), ::testing::ElementsAre("analytics", "leaderboard", "probe", "db", "storage",
                                                                "http", "iap", "ads", "share", "url"));
    ASSERT_NE(platform->Double("analytics"), nullptr);
    // An unknown name gives null rather than an error, so callers have to check the pointer before
    // using it.
    EXPECT_EQ(platform->Double("mail"), nullptr);
    // The double behind the name is the service the game talks to.
    platform->leaderboard().SubmitScore("levels", 4);
    EXPECT_EQ(Calls(*platform->Double("leaderboard")).size(), 1u);
}

}  // namespace
}  // namespace services

namespace services {
namespace {

// A listener that writes down what the purchasing double tells it.
class PurchaseLog final : public PurchasingListener {
public:
    // The events are kept as text in the order they arrive, so a test can compare the whole
    // history or look at back() for the latest one.
    std::vector<std::string> heard;
    void OnInitialized() override { heard.push_back("initialized"); }
    void OnInitializeFailed(std::string_view reason) override { heard.push_back("failed " + std::string(reason)); }
    void OnPurchaseCompleted(std::string_view p, std::string_view t) override {
        heard.push_back("completed " + std::string(p) + " " + std::string(t));
    }
    void OnPurchasePending(std::string_view p, std::string_view) override { heard.push_back("pending " + std::string(p)); }
    void OnPurchaseFailed(std::string_view p, std::string_view r) override {
        heard.push_back("failed " + std::string(p) + " " + std::string(r));
    }
    void OnRestoreFinished(bool ok) override { heard.push_back(ok ? "restored" : "not restored"); }
};

// The fixed fields are written after the caller's and replace any of the same name. The result is
// an object even when no fields are given, thanks to the default argument.
json Command(std::string_view action, json fields = json::object()) {
    fields["do"] = "service";
    fields["name"] = "iap";
    fields["action"] = action;
    return fields;
}

// Covers the life of a purchase: initialise, complete, confirm, and deliver again what was not
// confirmed. The steps share one store, so each block depends on the state left by the one before.
TEST(ScriptedPurchasing, KeepsUnconfirmedPurchasesAndDeliversThemAgainToTheNextListener) {
    ScriptedPurchasing store;
    PurchaseLog first;
    store.SetListener(&first);
    std::string error;
    json value;
    // The command itself is well formed; it is refused because Initialize has not been called yet.
    // The same command is taken right after that call.
    EXPECT_FALSE(store.Act("initialize", Command("initialize", {{"ok", true}}), &value, &error));
    EXPECT_EQ(error, "iap initialize: no initialisation is pending");
    store.Initialize({{"1k", ProductKind::Consumable}, {"double_time", ProductKind::NonConsumable}});
    ASSERT_TRUE(store.Act("initialize", Command("initialize", {{"ok", true}}), &value, &error)) << error;
    // Only products from the initialised list can be bought, so "8k", which is not in it, is
    // refused.
    EXPECT_TRUE(store.IsPurchasable("double_time"));
    EXPECT_FALSE(store.IsPurchasable("8k"));

    // Fresh tokens are unique; the unconfirmed one is delivered again to a new listener, the confirmed one is not.
    ASSERT_TRUE(store.Act("complete", Command("complete", {{"product", "1k"}}), &value, &error)) << error;
    // The token is copied because the next Act overwrites value, which then holds the second
    // purchase's token.
    const std::string token = value["transaction"];
    ASSERT_TRUE(store.Act("complete", Command("complete", {{"product", "1k"}}), &value, &error)) << error;
    EXPECT_NE(value["transaction"], token);
    store.Confirm("1k", token);
    PurchaseLog second;
    // Setting the listener delivers the unconfirmed purchase at once. The log holds just that
    // entry, so the new listener is not told about the initialisation again.
    store.SetListener(&second);
    EXPECT_EQ(second.heard, std::vector<std::string>{"completed 1k " + value["transaction"].get<std::string>()});

    // A restore is answered only when asked for; a failed one delivers nothing.
    EXPECT_FALSE(store.Act("restore", Command("restore", {{"products", {"double_time"}}}), &value, &error));
    store.Restore();
    // The command names a product but says that the restore failed. The failure wins: the value is
    // an empty array and no purchase is delivered.
    ASSERT_TRUE(store.Act("restore", Command("restore", {{"products", {"double_time"}}, {"ok", false}}), &value, &error));
    EXPECT_EQ(second.heard.back(), "not restored");
    EXPECT_EQ(value, json::array());
    // The product must be a text, so the number 3 is refused even though the store is ready.
    EXPECT_FALSE(store.Act("complete", Command("complete", {{"product", 3}}), &value, &error));
}

}  // namespace
}  // namespace services
