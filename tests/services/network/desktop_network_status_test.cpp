/*
 * Exercises the real network status over the loopback: a ping, a full fetch and a probe's short
 * first read, then how quickly pending work can be abandoned. Pings and fetches return request
 * objects that are polled until an answer appears, whereas a probe's calls block and take a stop
 * token.
 */
#include "services/network/DesktopNetworkStatus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/LoopbackHttpServer.h"

namespace services {
namespace {

using std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

// Polls every 2 ms for up to 5 s. On a timeout it records a test failure and returns a default
// answer, so the caller carries on instead of hanging.
template <class Answer>
Answer WaitFor(engine::PendingRequest<Answer>& request) {
    const auto until = SteadyClock::now() + std::chrono::seconds(5);
    while (SteadyClock::now() < until) {
        if (std::optional<Answer> answer = request.Poll()) return *answer;
        std::this_thread::sleep_for(milliseconds(2));
    }
    ADD_FAILURE() << "no answer within 5 s";
    return {};
}

TEST(DesktopNetworkStatus, PingsAndFetchesOverTheLoopback) {
    test::LoopbackHttpServer server(test::HttpReply::Page(R"({"currentFileTime":133500000000000000})"));
    NetworkLimits limits;
    // The ping is a TCP connect to the test server's own port, so reaching it needs nothing beyond
    // that server.
    limits.ping = {.method = engine::RoundTripMethod::TcpConnect, .tcpPort = server.port(), .timeout = milliseconds(2000)};
    DesktopNetworkStatus status({}, limits);

    // The temporary request lives until the end of this full expression, which covers the whole
    // wait.
    const engine::PingAnswer ping = WaitFor(*status.StartPing("127.0.0.1"));
    EXPECT_TRUE(ping.reached) << ping.error;
    EXPECT_GE(ping.milliseconds, 0);

    const engine::WebAnswer time = WaitFor(*status.StartGet(server.Url("/api/json/utc/now")));
    EXPECT_EQ(time.error, "");
    EXPECT_EQ(time.body, R"({"currentFileTime":133500000000000000})");

    const engine::WebAnswer start = status.OpenProbe()->FetchStart(server.Url("/"), 10, {});
    // The bound of 10 bytes ends the text after {"currentF, in the middle of the key.
    EXPECT_EQ(start.body, R"({"currentF)");
    // The ping leaves no path here, because it connects without sending an HTTP request.
    EXPECT_EQ(server.paths(), (std::vector<std::string>{"/api/json/utc/now", "/"}));
}

TEST(DesktopNetworkStatus, DroppingRequestsInFlightAndStoppingARestTakeAMomentOnly) {
    test::LoopbackHttpServer server(test::HttpReply::Silent());
    DesktopNetworkStatus status({});
    auto fetch = status.StartGet(server.Url());
    while (server.paths().empty()) std::this_thread::sleep_for(milliseconds(2));
    auto start = SteadyClock::now();
    // Destroying the request must abandon the fetch rather than wait for the silent server.
    fetch.reset();
    EXPECT_LT(SteadyClock::now() - start, milliseconds(200));

    std::unique_ptr<engine::ConnectivityProbe> line = status.OpenProbe();
    std::stop_source stop;
    bool rested = true;
    std::jthread rest([&] { rested = line->Rest(std::chrono::minutes(1), stop.get_token()); });
    // Gives the thread time to enter its one-minute rest, so that the stop interrupts a rest
    // already under way.
    std::this_thread::sleep_for(milliseconds(20));
    start = SteadyClock::now();
    stop.request_stop();
    rest.join();
    // Rest returns false when it was cut short, and the join above makes rested readable here.
    EXPECT_FALSE(rested);
    EXPECT_LT(SteadyClock::now() - start, milliseconds(100));
}

}  // namespace
}  // namespace services
