/*
 * Checks the network double whose answers come from script commands instead of a network. Commands
 * go in through Act, while the code under test pings, fetches or runs a probe on its own thread.
 * An answer goes to a request that is already waiting, or else is kept for the next one, and the
 * command's value tells which of the two happened. The calls action lists the requests made, and a
 * malformed command must be refused without leaving an answer behind.
 */
#include "services/network/ScriptedNetworkStatus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace services {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// Sends one command to the double and returns its value. The error argument also sets the
// expectation: without it the command must succeed, with it the command must be refused, and the
// reason is stored there.
json Act(ScriptedService& double_, json command, std::string* error = nullptr) {
    command["do"] = "service";
    command["name"] = "probe";
    json value;
    std::string why;
    const bool ok = double_.Act(command.at("action").get<std::string>(), command, &value, &why);
    if (error) *error = why;
    EXPECT_EQ(ok, error == nullptr) << why;
    return value;
}

// A probe thread as the network manager runs one: fetch, keep the answer, rest, again.
class ProbeThread {
public:
    // The thread starts in the constructor body, after all members exist, because it uses line_,
    // mutex_, body_ and rounds at once.
    explicit ProbeThread(ScriptedNetworkStatus& status) : line_(status.OpenProbe()) {
        thread_ = std::jthread([this](std::stop_token stop) {
            while (!stop.stop_requested()) {
                const engine::WebAnswer answer = line_->FetchStart("http://probe.test/", 8, stop);
                // An error ends the loop, so rounds counts only fetches that brought an answer,
                // whatever its status.
                if (!answer.error.empty()) {
                    error = answer.error;
                    break;
                }
                {
                    std::lock_guard lock(mutex_);
                    body_ = answer.body;
                }
                // Counted after the body is stored, so whoever sees the number rise also finds
                // that round's body in place.
                rounds.fetch_add(1);
                if (!line_->Rest(std::chrono::milliseconds(2000), stop)) break;
            }
        });
    }
    // Stops and joins before any member is destroyed, since the loop may still be inside line_ or
    // hold the mutex.
    ~ProbeThread() {
        thread_.request_stop();
        thread_.join();
    }
    std::string Body() const {
        std::lock_guard lock(mutex_);
        return body_;
    }

    std::atomic<int> rounds{0};
    std::string error;

private:
    mutable std::mutex mutex_;
    std::string body_;
    std::unique_ptr<engine::ConnectivityProbe> line_;
    std::jthread thread_;
};

TEST(ScriptedNetworkStatus, RespondReturnsOnceTheRunningProbeHasUsedTheAnswerAndAsksAgain) {
    ScriptedNetworkStatus status({.probeAddress = "http://probe.test/", .probeMarker = "ok", .pingTarget = "",
                                  .timeServiceHost = ""});
    {
        ProbeThread probe(status);
        // The value true means a waiting probe took the answer.
        EXPECT_EQ(Act(status, {{"action", "respond"}, {"status", 200}, {"body", "ok, connected"}}), true);
        EXPECT_EQ(probe.rounds.load(), 1);      // no waiting: the round is over when respond returns
        EXPECT_EQ(probe.Body(), "ok, conn");    // one read of at most the asked 8 bytes
        // Two fetches after one answer: the first was answered, and the second is the probe asking
        // again.
        EXPECT_EQ(Act(status, {{"action", "calls"}}),
                  json::parse(R"([{"call":"fetch","url":"http://probe.test/"},{"call":"fetch","url":"http://probe.test/"}])"));
        // A 503 without a body is still an answer and no error, so the round completes and
        // replaces the earlier text with an empty one.
        EXPECT_EQ(Act(status, {{"action", "respond"}, {"status", 503}}), true);
        EXPECT_EQ(probe.rounds.load(), 2);
        EXPECT_EQ(probe.Body(), "");
    }
    // With no probe running the answer waits for the next one to ask.
    EXPECT_EQ(Act(status, {{"action", "respond"}, {"body", "queued"}}), false);
    // This probe gets the stored answer on its first fetch. "queued" has 6 bytes, below the 8
    // asked for, so it arrives whole.
    ProbeThread later(status);
    while (later.rounds.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(later.Body(), "queued");
}

TEST(ScriptedNetworkStatus, AProbeWaitingForAnAnswerStopsAtOnce) {
    ScriptedNetworkStatus status;
    auto probe = std::make_unique<ProbeThread>(status);
    Act(status, {{"action", "calls"}});  // settles: the probe is asking
    const auto start = std::chrono::steady_clock::now();
    probe.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

TEST(ScriptedNetworkStatus, PingsAndTimeFetchesTakeTheAnswersAScriptGivesInOrder) {
    ScriptedNetworkStatus status;
    auto first = status.StartPing("ping.test");
    EXPECT_EQ(first->Poll(), std::nullopt);  // pending until answered, as on a slow network
    EXPECT_EQ(Act(status, {{"action", "ping"}, {"ms", 12}}), true);
    ASSERT_TRUE(first->Poll());
    EXPECT_TRUE(first->Poll()->reached);
    // The answer stays available: polling again returns the same result instead of nothing.
    EXPECT_EQ(first->Poll()->milliseconds, 12);
    // A value of -1 stands for a ping that got no reply. It is the lowest one accepted, as -2 is
    // refused in the last test.
    EXPECT_EQ(Act(status, {{"action", "ping"}, {"ms", -1}}), false);  // waits for the next ping
    auto second = status.StartPing("ping.test");
    ASSERT_TRUE(second->Poll());
    EXPECT_FALSE(second->Poll()->reached);

    auto time = status.StartGet("http://time.test/api/json/utc/now");
    auto abandoned = status.StartGet("http://time.test/api/json/utc/now");
    // Dropping the request withdraws it, so the two answers that follow go to the first fetch and
    // to one started later.
    abandoned.reset();
    EXPECT_EQ(Act(status, {{"action", "time"}, {"body", R"({"currentFileTime":1})"}}), true);
    ASSERT_TRUE(time->Poll());
    EXPECT_EQ(time->Poll()->status, 200);
    EXPECT_EQ(time->Poll()->body, R"({"currentFileTime":1})");
    EXPECT_EQ(Act(status, {{"action", "time"}, {"fail", "no route"}}), false);  // the abandoned one took nothing
    // The stored failure is there at the first poll, with no waiting in between.
    EXPECT_EQ(status.StartGet("http://time.test/")->Poll()->error, "no route");

    // Requests are listed in the order they were started, and the abandoned one is still among
    // them.
    EXPECT_EQ(Act(status, {{"action", "calls"}}), json::parse(R"([
        {"call":"ping","host":"ping.test"},{"call":"ping","host":"ping.test"},
        {"call":"time","url":"http://time.test/api/json/utc/now"},{"call":"time","url":"http://time.test/api/json/utc/now"},
        {"call":"time","url":"http://time.test/"}])"));
}

TEST(ScriptedNetworkStatus, RefusesMalformedActionsAndChangesNothing) {
    ScriptedNetworkStatus status;
    const struct {
        json command;
        const char* message;
    } cases[] = {
        {{{"action", "respond"}, {"status", "200"}}, "probe respond: \"status\" must be"},
        {{{"action", "respond"}, {"bdy", "x"}}, "probe respond: unknown field \"bdy\""},
        {{{"action", "ping"}}, "probe ping: missing \"ms\""},
        {{{"action", "ping"}, {"ms", -2}}, "probe ping: \"ms\" must be"},
        {{{"action", "time"}}, "give either \"body\""},
        {{{"action", "time"}, {"body", "{}"}, {"fail", "x"}}, "give either \"body\""},
        {{{"action", "answer"}}, "probe: unknown action \"answer\" (actions: calls, respond, ping, time)"},
    };
    for (const auto& c : cases) {
        std::string error;
        // Passing error makes Act expect a refusal, so a command that is wrongly accepted fails
        // here too.
        Act(status, c.command, &error);
        EXPECT_THAT(error, HasSubstr(c.message)) << c.command;
    }
    // Had a refused ping command left an answer behind, this new ping would take it at once, so a
    // pending result shows that nothing was stored.
    EXPECT_EQ(status.StartPing("h")->Poll(), std::nullopt);
}

}  // namespace
}  // namespace services
