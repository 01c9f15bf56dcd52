/*
 * Measures round trips to the local machine by TCP connection and by ICMP echo, so no outside
 * network is needed. A result carries whether the host was reached, which method was used, the
 * time taken and an error text. Whether echo sockets are allowed depends on the system, so of the
 * two tests that ask, one runs and the other skips.
 */
#include "engine/platform/RoundTrip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/LoopbackHttpServer.h"

namespace engine {
namespace {

using ::testing::HasSubstr;
using std::chrono::milliseconds;

RoundTripOptions Tcp(uint16_t port) {
    return {.method = RoundTripMethod::TcpConnect, .tcpPort = port, .timeout = milliseconds(2000)};
}

TEST(RoundTrip, TcpCountsAnAcceptedAndARefusedConnectionAsOneRoundTrip) {
    test::LoopbackHttpServer listening;
    // A refusal is also a reply from the host and takes one trip there and back, so a closed port
    // measures the distance as well as an open one.
    for (const uint16_t port : {listening.port(), test::LoopbackHttpServer::ClosedPort()}) {
        SCOPED_TRACE(port);
        const RoundTrip trip = MeasureRoundTrip("127.0.0.1", Tcp(port), std::stop_token());
        EXPECT_TRUE(trip.reached) << trip.error;
        EXPECT_EQ(trip.used, RoundTripMethod::TcpConnect);
        EXPECT_GE(trip.milliseconds, 0);
        // Half the 2000 ms timeout, so an attempt that merely ran out of time cannot pass.
        EXPECT_LT(trip.milliseconds, 1000);
    }
}

TEST(RoundTrip, LooksUpNamesFromTheHostsFile) {
    test::LoopbackHttpServer listening;
    const RoundTrip trip = MeasureRoundTrip("localhost", Tcp(listening.port()), std::stop_token());
    EXPECT_TRUE(trip.reached) << trip.error;
}

TEST(RoundTrip, IcmpEchoReachesLoopbackWhereTheSystemAllowsIt) {
    if (!IcmpEchoAllowed()) GTEST_SKIP() << "unprivileged ICMP echo sockets are off here (net.ipv4.ping_group_range)";
    const RoundTrip trip = MeasureRoundTrip(
        "127.0.0.1", {.method = RoundTripMethod::IcmpEcho, .tcpPort = 80, .timeout = milliseconds(2000)}, {});
    EXPECT_TRUE(trip.reached) << trip.error;
    EXPECT_EQ(trip.used, RoundTripMethod::IcmpEcho);
}

TEST(RoundTrip, AnyFallsBackToTcpWhereEchoSocketsAreOff) {
    if (IcmpEchoAllowed()) GTEST_SKIP() << "echo sockets are allowed here, so Any uses them";
    // The closed port shows that the fallback, too, takes a refusal as an answer.
    const RoundTrip trip = MeasureRoundTrip("127.0.0.1", {.method = RoundTripMethod::Any,
                                                          .tcpPort = test::LoopbackHttpServer::ClosedPort(),
                                                          .timeout = milliseconds(2000)},
                                            {});
    EXPECT_TRUE(trip.reached) << trip.error;
    EXPECT_EQ(trip.used, RoundTripMethod::TcpConnect);
}

TEST(RoundTrip, FailsWithAReasonAndNeverReportsAFailureAsAnAnswer) {
    const RoundTrip nobody = MeasureRoundTrip("", Tcp(80), {});
    EXPECT_FALSE(nobody.reached);
    EXPECT_THAT(nobody.error, HasSubstr("no host"));

    std::stop_source stopped;
    // Stop is requested before the call begins, so the token must be honoured even when nothing is
    // under way yet.
    stopped.request_stop();
    const auto start = std::chrono::steady_clock::now();
    const RoundTrip interrupted = MeasureRoundTrip("127.0.0.1", Tcp(80), stopped.get_token());
    EXPECT_FALSE(interrupted.reached);
    EXPECT_THAT(interrupted.error, HasSubstr("stopped"));
    // Far below the 2000 ms timeout, which shows that the call returned because of the stop.
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(200));
}

}  // namespace
}  // namespace engine
