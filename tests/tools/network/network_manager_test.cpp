/*
 * Drives a NetworkManager inside a real engine and checks what it publishes about the connection,
 * the ping and the server time. Apart from the GetHtmlFromUri test, the tests build a Rig, which
 * owns both the status service and the engine. Desktop rigs talk to the loopback, so they poll
 * frames against wall time; scripted rigs are fed replies through Act and can count frames
 * exactly. Results of probes, pings and time requests show up only as frames run, so a test runs
 * frames before it expects one.
 */
#include "tools/network/NetworkManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "services/network/DesktopNetworkStatus.h"
#include "services/network/ScriptedNetworkStatus.h"
#include "tests/support/LoopbackHttpServer.h"

namespace CorvelTools {
namespace {

using std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kMarker = R"(itemtype="http://schema.org/WebPage")";
// The marker starts after 21 characters and is 36 long, so it ends at character 57, inside the 80
// that the probe looks at.
const std::string kHomePage = std::string(R"(<!doctype html><html )") + kMarker + R"( lang="en"><head>...)";

// Limits short enough that a slow server is given up within a test's patience.
services::NetworkLimits QuickLimits() {
    services::NetworkLimits limits;
    limits.probe = {milliseconds(500), milliseconds(500), std::chrono::seconds(1)};
    limits.time = {milliseconds(500), milliseconds(500), std::chrono::seconds(1)};
    return limits;
}

// An engine with a network status service of the test's own, which outlives the engine's components.
struct Rig {
    // The rig keeps ownership and hands the engine a bare pointer, so the service has to outlive
    // the engine. A null service is accepted and leaves the engine without one.
    explicit Rig(std::unique_ptr<engine::NetworkStatusService> made) : service(std::move(made)) {
        engine.log().StartCapture();
        engine::InstallNetworkStatus(engine, service.get());
    }
    // The Rig is returned as a temporary and so is built directly in the caller's variable. It
    // must not move afterwards, because the engine holds a pointer to the service and Manager
    // captures `this`.
    static Rig Desktop(engine::NetworkStatusSettings settings, services::NetworkLimits limits = QuickLimits()) {
        return Rig(std::make_unique<services::DesktopNetworkStatus>(std::move(settings), limits));
    }
    static Rig Scripted(engine::NetworkStatusSettings settings) {
        return Rig(std::make_unique<services::ScriptedNetworkStatus>(std::move(settings)));
    }
    // For rigs made by Scripted: the cast is to a reference, so a service that is no
    // ScriptedService throws std::bad_cast.
    services::ScriptedService& double_() { return dynamic_cast<services::ScriptedService&>(*service); }

    // The manager, with its state changes recorded into `states`.
    NetworkManager& Manager() {
        NetworkManager& manager = NetworkManager::Instance(engine);
        // Subscribing on every call would record each change several times. Because of the flag,
        // only the first manager fetched is recorded, not one made after it was destroyed.
        if (!subscribed) {
            stateChanges = manager.onNetworkStateChange.Add([this](bool state) { states.push_back(state); });
            subscribed = true;
        }
        return manager;
    }

    // Runs 20 ms frames (of the manual clock) until `done` holds or five seconds of wall time have passed.
    bool RunUntil(const std::function<bool()>& done) {
        // The limit is wall time because real sockets and threads do the work. Each pass sleeps 1
        // ms but advances the engine by 20 ms, so engine time can run well ahead of the wall
        // clock.
        const auto until = SteadyClock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (SteadyClock::now() > until) return false;
            engine.RunFrame(0.02);
            std::this_thread::sleep_for(milliseconds(1));
        }
        return true;
    }
    // Runs without sleeping, for tests that count engine time: 50 frames are one second at time
    // scale 1.
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(0.02);
    }

    std::unique_ptr<engine::NetworkStatusService> service;  // first: goes after the engine
    engine::Engine engine;
    std::vector<bool> states;
    // Declared after `engine` and `states`, so it is destroyed before both and before the vector
    // its callback writes to.
    engine::Subscription stateChanges;
    bool subscribed = false;
};

// Sends one command to the scripted service and returns its answer. A refused command fails the
// test with the service's error text but does not stop it; a command without "action" throws from
// at().
nlohmann::json Act(services::ScriptedService& double_, nlohmann::json command) {
    nlohmann::json value;
    std::string error;
    const std::string action = command.at("action").get<std::string>();
    EXPECT_TRUE(double_.Act(action, command, &value, &error)) << error;
    return value;
}

engine::NetworkStatusSettings ProbeOnly(std::string address) {
    return {.probeAddress = std::move(address), .probeMarker = kMarker, .pingTarget = "", .timeServiceHost = ""};
}

TEST(NetworkManager, ProbeAgainstLoopbackServersPublishesWhatTheFirstEightyCharactersSay) {
    test::HttpReply slowHeaders = test::HttpReply::Page(kHomePage);
    // Twice the longest limit in QuickLimits, so the fetch is given up before the headers arrive.
    slowHeaders.headersAfter = milliseconds(2000);
    // Status 299 belongs to the success class and still counts as not connected, even with the
    // right page. In the case past 80 characters, 80 spaces fill the whole stretch that is
    // examined, so no part of the marker is seen.
    const struct {
        const char* name;
        test::HttpReply reply;
        bool connected;
    } cases[] = {
        {"the home page with the marker", test::HttpReply::Page(kHomePage), true},
        {"a chunked page with the marker", test::HttpReply::Chunked(kHomePage), true},
        {"a page without the marker", test::HttpReply::Page("<!doctype html><html><body>captive portal"), false},
        {"the marker past 80 characters", test::HttpReply::Page(std::string(80, ' ') + kMarker), false},
        {"status 299 with the marker", test::HttpReply::Page(kHomePage, 299), false},
        {"status 500 with the marker", test::HttpReply::Page(kHomePage, 500), false},
        {"headers slower than the time limit", slowHeaders, false},
        {"a server that never answers", test::HttpReply::Silent(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the rig, so the rig and its probe are gone before the server is.
        test::LoopbackHttpServer server(c.reply);
        Rig rig = Rig::Desktop(ProbeOnly(server.Url("/")));
        NetworkManager& manager = rig.Manager();
        // Waits on the optional, because IsInternetConnected throws while no result has been
        // published.
        ASSERT_TRUE(rig.RunUntil([&] { return manager.isInternetConnected().has_value(); }));
        EXPECT_EQ(manager.IsInternetConnected(), c.connected);
        // The first result is published even when it is false, since it replaces "no result yet"
        // rather than true.
        EXPECT_THAT(rig.states, ElementsAre(c.connected));
        EXPECT_THAT(rig.engine.log().captured(), IsEmpty());  // a failed probe is not an error to log
    }
}

// A fetch that finds no server still publishes a result, so the state becomes false instead of
// staying empty.
TEST(NetworkManager, NoServerAtAllCountsAsNotConnected) {
    Rig rig = Rig::Desktop(ProbeOnly("http://127.0.0.1:" + std::to_string(test::LoopbackHttpServer::ClosedPort()) + "/"));
    NetworkManager& manager = rig.Manager();
    EXPECT_THROW((void)manager.IsInternetConnected(), std::logic_error);  // nothing published yet
    ASSERT_TRUE(rig.RunUntil([&] { return manager.isInternetConnected().has_value(); }));
    EXPECT_FALSE(manager.IsInternetConnected());
}

TEST(NetworkManager, GetHtmlFromUriPadsAShortReadToEightyCharactersOfCodeZero) {
    test::LoopbackHttpServer server(test::HttpReply::Page("twenty characters!!!"));
    services::DesktopNetworkStatus desktop({}, QuickLimits());
    const std::unique_ptr<engine::ConnectivityProbe> line = desktop.OpenProbe();
    // Called directly, without an engine or manager. The 20 characters of the body are followed by
    // 60 zeros, so a short page still has size 80 and can be told from a failure, which has size
    // 0.
    const std::string page = NetworkManager::GetHtmlFromUri(*line, server.Url("/"), {});
    ASSERT_EQ(page.size(), 80u);
    EXPECT_EQ(page.substr(0, 20), "twenty characters!!!");
    EXPECT_EQ(page.substr(20), std::string(60, '\0'));

    // A long page is read no further than the buffer, and a failure is the empty text.
    server.SetReply(test::HttpReply::Page(std::string(100000, 'x')));
    EXPECT_EQ(NetworkManager::GetHtmlFromUri(*line, server.Url("/"), {}), std::string(80, 'x'));
    EXPECT_EQ(NetworkManager::GetHtmlFromUri(*line, "ftp://127.0.0.1/", {}), "");
}

TEST(NetworkManager, OnlyChangesOfTheProbeResultArePublished) {
    Rig rig = Rig::Scripted({.probeAddress = "http://home.test/", .probeMarker = "ok", .pingTarget = "",
                             .timeServiceHost = ""});
    NetworkManager& manager = rig.Manager();
    rig.RunFrames(1);  // starts the probe thread
    ASSERT_TRUE(manager.probeRunning());

    // Five replies give three changes: none to true, true again, true to false, false again, false
    // to true. A frame after each reply lets the manager take it before the next one comes.
    for (const char* body : {"ok", "ok", "offline", "offline", "ok"}) {
        EXPECT_EQ(Act(rig.double_(), {{"action", "respond"}, {"body", body}}), true);
        rig.RunFrames(1);
    }
    EXPECT_THAT(rig.states, ElementsAre(true, false, true));
    EXPECT_TRUE(manager.IsInternetConnected());
}

TEST(NetworkManager, QuittingOrDestroyingWhileAProbeIsInFlightStopsItAtOnce) {
    for (const bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "quit" : "destroyed");
        test::LoopbackHttpServer server(test::HttpReply::Silent());
        // Limits far longer than the test, so only the stop can end the fetch.
        services::NetworkLimits slow;
        // Only the probe limits are raised, as this test asks for no server time.
        slow.probe = {std::chrono::seconds(60), std::chrono::seconds(60), std::chrono::seconds(60)};
        Rig rig = Rig::Desktop(ProbeOnly(server.Url("/")), slow);
        NetworkManager& manager = rig.Manager();
        // Taken beforehand because the `manager` reference is no longer usable once the object is
        // destroyed, while a handle can still be asked whether it is alive.
        const engine::Handle<NetworkManager> handle = manager.handleAs<NetworkManager>();
        ASSERT_TRUE(rig.RunUntil([&] { return !server.paths().empty(); }));  // the request is in flight

        const auto start = SteadyClock::now();
        if (quit) {
            rig.engine.Quit();
            EXPECT_FALSE(manager.probeRunning());
        } else {
            rig.engine.Destroy(manager.object());
            // Destroy only marks the object; the frame carries the destruction out.
            rig.RunFrames(1);
            EXPECT_FALSE(handle.Alive());
        }
        // With limits of 60 seconds, finishing within 300 ms shows that the blocked fetch was
        // interrupted and not waited for.
        EXPECT_LT(SteadyClock::now() - start, milliseconds(300));
    }
}

TEST(NetworkManager, PingMeasuresThenPausesOneScaledSecond) {
    Rig rig = Rig::Scripted({.probeAddress = "", .probeMarker = "", .pingTarget = "ping.test", .timeServiceHost = ""});
    services::ScriptedService& probe = rig.double_();
    NetworkManager& manager = rig.Manager();
    std::vector<int> changes;
    // A listener that reads Ping() here still gets the old value, so it can compare old and new
    // but must take the new one from its argument.
    const engine::Subscription onPing = manager.onPingChange.Add([&](int value) {
        EXPECT_NE(manager.Ping(), value);  // raised before the value is stored
        changes.push_back(value);
    });
    rig.RunFrames(1);
    EXPECT_EQ(Act(probe, {{"action", "ping"}, {"ms", 42}}), true);
    rig.RunFrames(1);
    EXPECT_EQ(manager.Ping(), 42);

    // The next ping comes a scaled second later, never while the time scale is 0.
    rig.engine.clock().timeScale = 0;
    // Two seconds of unscaled frames, yet the count of calls stays at the one ping already made.
    rig.RunFrames(100);
    EXPECT_EQ(Act(probe, {{"action", "calls"}}).size(), 1u);
    rig.engine.clock().timeScale = 1;
    // 51 frames of 0.02 s are 1.02 s, just past the pause of one second.
    rig.RunFrames(51);
    EXPECT_EQ(Act(probe, {{"action", "ping"}, {"ms", 42}}), true);  // the same time again raises nothing
    // One frame takes the answer and 51 more pass the next pause, so a third ping is waiting.
    rig.RunFrames(52);
    EXPECT_EQ(Act(probe, {{"action", "ping"}, {"ms", -1}}), true);  // no answer
    rig.RunFrames(1);
    EXPECT_EQ(manager.Ping(), NetworkManager::kNoAnswer);
    EXPECT_THAT(changes, ElementsAre(42, NetworkManager::kNoAnswer));
    EXPECT_EQ(Act(probe, {{"action", "calls"}}).size(), 2u);

    // SetPing follows the same rule as a measurement: an unchanged value raises no event.
    manager.SetPing(manager.Ping());
    EXPECT_EQ(changes.size(), 2u);
}

TEST(NetworkManager, PingOverTheLoopbackMeasuresARealRoundTrip) {
    Rig rig = Rig::Desktop({.probeAddress = "", .probeMarker = "", .pingTarget = "127.0.0.1", .timeServiceHost = ""});
    NetworkManager& manager = rig.Manager();
    constexpr int kUnmeasured = -100;  // a loopback round trip takes 0 ms, the value Ping starts at
    manager.SetPing(kUnmeasured);
    // Ends on any newly stored value; the bounds below are what demand a real time, from 0 to 999
    // ms.
    ASSERT_TRUE(rig.RunUntil([&] { return manager.Ping() != kUnmeasured; }));
    // An echo where the system allows one, else the TCP fallback, whose refusal (nothing listens on port 80) is an
    // answer from the host too: either comes back at once on the loopback.
    EXPECT_GE(manager.Ping(), 0);
    EXPECT_LT(manager.Ping(), 1000);
}

TEST(NetworkManager, ServerTimeFromLoopbackReplies) {
    // Success means that the reply was usable, not that it held a time: without the member the
    // result is success with 0, so callers have to check both. A valid body with status 503 is a
    // failure, as is a member holding text instead of a number.
    const struct {
        const char* name;
        test::HttpReply reply;
        bool success;
        int64_t fileTime;
    } cases[] = {
        {"the service's reply",
         test::HttpReply::Page(R"({"$id":"1","currentDateTime":"2026-12-25T09:00Z",)"
                               R"("currentFileTime":134112852000000000,"dayOfTheWeek":"Friday"})"),
         true, 134112852000000000},
        {"a reply without the member", test::HttpReply::Page(R"({"utcOffset":"00:00:00"})"), true, 0},
        {"a reply of five characters", test::HttpReply::Page(R"({"a":)"), false, 0},
        {"a reply that is not JSON", test::HttpReply::Page("<html>busy</html>"), false, 0},
        {"a member of the wrong kind", test::HttpReply::Page(R"({"currentFileTime":"soon"})"), false, 0},
        {"an error status", test::HttpReply::Page(R"({"currentFileTime":134112852000000000})", 503), false, 0},
        {"a server that never answers", test::HttpReply::Silent(), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LoopbackHttpServer server(c.reply);
        Rig rig = Rig::Desktop({.probeAddress = "", .probeMarker = "", .pingTarget = "", .timeServiceHost = server.Host()});
        // A list rather than one value, so that a second callback would show up. The five extra
        // frames after the first result give it the chance to come.
        std::vector<NetworkManager::Result> results;
        rig.Manager().GetServerTime([&](NetworkManager::Result r) { results.push_back(r); });
        EXPECT_THAT(results, IsEmpty());  // never inside the call
        ASSERT_TRUE(rig.RunUntil([&] { return !results.empty(); }));
        rig.RunFrames(5);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].success, c.success);
        EXPECT_EQ(results[0].currentFileTime, c.fileTime);
        EXPECT_THAT(server.paths(), ElementsAre("/api/json/utc/now"));
    }
}

TEST(NetworkManager, ServerTimeWithTheServiceUnreachableCallsBackOnceWithFailure) {
    Rig rig = Rig::Desktop({.probeAddress = "", .probeMarker = "", .pingTarget = "",
                            .timeServiceHost = "127.0.0.1:" + std::to_string(test::LoopbackHttpServer::ClosedPort())});
    int calls = 0;
    // Starts with the opposite of the expected values, so the checks pass only if the callback
    // really delivered a failure with time 0.
    NetworkManager::Result result{.success = true, .currentFileTime = 7};
    rig.Manager().GetServerTime([&](NetworkManager::Result r) {
        ++calls;
        result = r;
    });
    ASSERT_TRUE(rig.RunUntil([&] { return calls > 0; }));
    rig.RunFrames(5);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result.success);
    EXPECT_EQ(result.currentFileTime, 0);
    // An empty callback is rejected in the call itself, before any frame runs.
    EXPECT_THROW(rig.Manager().GetServerTime({}), std::invalid_argument);
}

TEST(NetworkManager, InstanceIsOneKeptObjectMadeAgainOnlyOnceDestroyed) {
    Rig rig = Rig::Scripted({});
    NetworkManager& first = NetworkManager::Instance(rig.engine);
    EXPECT_EQ(&NetworkManager::Instance(rig.engine), &first);
    EXPECT_EQ(first.object().name(), "Network Manager");
    EXPECT_TRUE(first.object().keptAcrossSceneLoads());
    rig.engine.Destroy(first.object());
    rig.RunFrames(1);
    EXPECT_NE(&NetworkManager::Instance(rig.engine), &first);
}

TEST(NetworkManager, WithoutAServiceItSaysSoOnceAndCountsAsNotConnected) {
    Rig rig(nullptr);
    NetworkManager& manager = rig.Manager();
    // Two frames, so that a message repeated per frame would be counted twice.
    rig.RunFrames(2);
    EXPECT_THAT(rig.states, ElementsAre(false));
    EXPECT_EQ(rig.engine.log().captured().size(), 1u);
    std::vector<NetworkManager::Result> results;
    // Without a service the request still gets its callback, on a later frame and as a failure, so
    // callers need no special case.
    manager.GetServerTime([&](NetworkManager::Result r) { results.push_back(r); });
    rig.RunFrames(1);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].success);
}

}  // namespace
}  // namespace CorvelTools
