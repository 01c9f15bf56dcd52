#pragma once
// The network status of the desktop game: the probe and the time service over HTTP through libcurl (CurlFetch.h),
// the ping through engine/platform/RoundTrip (an ICMP echo where the system allows unprivileged echo sockets, else a
// TCP connection to port 80). Every request has a time limit and every body a size limit, and each stops promptly
// when its owner goes.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/net/NetworkStatusService.h"
#include "engine/platform/RoundTrip.h"
#include "services/network/CurlFetch.h"

namespace services {

// How long each request may take and how much it may read.
struct NetworkLimits {
    FetchLimits probe{std::chrono::milliseconds(5000), std::chrono::milliseconds(8000), std::chrono::seconds(5)};
    FetchLimits time{std::chrono::milliseconds(5000), std::chrono::milliseconds(15000), std::chrono::seconds(5)};
    size_t timeReplyBytes = 64 * 1024;  // a world-clock reply is a few hundred bytes
    engine::RoundTripOptions ping;
};

class DesktopNetworkStatus final : public engine::NetworkStatusService {
public:
    explicit DesktopNetworkStatus(engine::NetworkStatusSettings settings, NetworkLimits limits = NetworkLimits());

    const engine::NetworkStatusSettings& settings() const override { return settings_; }
    std::unique_ptr<engine::ConnectivityProbe> OpenProbe() override;
    std::unique_ptr<engine::PendingRequest<engine::PingAnswer>> StartPing(const std::string& host) override;
    std::unique_ptr<engine::PendingRequest<engine::WebAnswer>> StartGet(const std::string& url) override;

private:
    CurlLibrary curl_;
    engine::NetworkStatusSettings settings_;
    NetworkLimits limits_;
};

}  // namespace services
