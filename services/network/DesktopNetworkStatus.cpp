/*
 * Builds the desktop's probe, ping and web requests from the limits given at construction. The
 * probe fetches on its caller's thread, while StartPing and StartGet wrap their work in a callable
 * for ThreadedRequest. If libcurl failed to start, the message saved in curl_ becomes the answer
 * to a fetch, and CurlFetch is not called.
 */
#include "services/network/DesktopNetworkStatus.h"

#include <cmath>
#include <utility>

#include "services/network/ThreadedRequest.h"

namespace services {

namespace {

class DesktopProbe final : public engine::ConnectivityProbe {
public:
    DesktopProbe(FetchLimits limits, std::string setupError) : limits_(limits), setupError_(std::move(setupError)) {}

    engine::WebAnswer FetchStart(const std::string& url, size_t maxBytes, std::stop_token stop) override {
        if (!setupError_.empty()) return engine::WebAnswer::Failure(setupError_);
        // With firstReadOnly, a page longer than maxBytes is cut, not refused.
        return CurlFetch({.url = url, .maxBytes = maxBytes, .firstReadOnly = true, .limits = limits_}, stop);
    }
    bool Rest(std::chrono::milliseconds period, std::stop_token stop) override { return engine::RestFor(period, stop); }

private:
    FetchLimits limits_;
    std::string setupError_;
};

}  // namespace

DesktopNetworkStatus::DesktopNetworkStatus(engine::NetworkStatusSettings settings, NetworkLimits limits)
    : settings_(std::move(settings)), limits_(limits) {}

std::unique_ptr<engine::ConnectivityProbe> DesktopNetworkStatus::OpenProbe() {
    return std::make_unique<DesktopProbe>(limits_.probe, curl_.error());
}

std::unique_ptr<engine::PendingRequest<engine::PingAnswer>> DesktopNetworkStatus::StartPing(const std::string& host) {
    // host and options are captured by value, so the callable depends neither on the caller's
    // string nor on this object.
    return std::make_unique<ThreadedRequest<engine::PingAnswer>>([host, options = limits_.ping](std::stop_token stop) {
        const engine::RoundTrip trip = engine::MeasureRoundTrip(host, options, stop);
        // Rounds to whole milliseconds: 12.5 becomes 13, and 0.3 becomes 0, which still counts as
        // reached.
        return trip.reached ? engine::PingAnswer::Reached(static_cast<int>(std::lround(trip.milliseconds)))
                            : engine::PingAnswer::Unreached(trip.error);
    });
}

std::unique_ptr<engine::PendingRequest<engine::WebAnswer>> DesktopNetworkStatus::StartGet(const std::string& url) {
    FetchRequest request{.url = url, .maxBytes = limits_.timeReplyBytes, .firstReadOnly = false, .limits = limits_.time};
    std::string setupError = curl_.error();
    return std::make_unique<ThreadedRequest<engine::WebAnswer>>(
        [request = std::move(request), setupError = std::move(setupError)](std::stop_token stop) {
            // Checked inside the callable, so a failed set-up comes back as an answer like any
            // other failure.
            if (!setupError.empty()) return engine::WebAnswer::Failure(setupError);
            return CurlFetch(request, stop);
        });
}

}  // namespace services
