#pragma once
// One network round trip to a host, as a ping measures it. Two ways, chosen per call:
//   - an ICMP echo through an unprivileged datagram socket (socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP)), which Linux
//     lets a process open when one of its groups lies in net.ipv4.ping_group_range; no raw socket, no privilege;
//   - otherwise the time a TCP connection to a port takes to be accepted or refused: either answer comes back from
//     the host, so either is one round trip.
// A host name is looked up first (getaddrinfo_a, so the look-up too is bounded by the time limit and by `stop`); a
// literal IPv4 or IPv6 address is used as it is.
// Blocking; returns within the time limit, and within a few milliseconds of a stop request.
#include <chrono>
#include <cstdint>
#include <stop_token>
#include <string>

namespace engine {

enum class RoundTripMethod : uint8_t {
    Any,         // the ICMP echo where the system allows it, else the TCP connection
    IcmpEcho,
    TcpConnect,
};

struct RoundTripOptions {
    RoundTripMethod method = RoundTripMethod::Any;
    uint16_t tcpPort = 80;
    std::chrono::milliseconds timeout{4000};  // for the look-up and the round trip together
};

struct RoundTrip {
    bool reached = false;
    double milliseconds = 0;                      // the round trip, when reached
    RoundTripMethod used = RoundTripMethod::Any;  // the method that was tried
    std::string error;                            // why not, when not reached
};

RoundTrip MeasureRoundTrip(const std::string& host, const RoundTripOptions& options, const std::stop_token& stop);

// Whether this process may open an unprivileged ICMP echo socket (IPv4).
bool IcmpEchoAllowed();

}  // namespace engine
