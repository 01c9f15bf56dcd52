#include "engine/net/NetworkStatusService.h"

#include <condition_variable>
#include <mutex>

#include "engine/core/Engine.h"

namespace engine {

namespace {

struct InstalledNetworkStatus {
    NetworkStatusService* service = nullptr;
};

}  // namespace

void InstallNetworkStatus(Engine& engine, NetworkStatusService* service) {
    engine.Shared<InstalledNetworkStatus>().service = service;
}

NetworkStatusService* FindNetworkStatus(const Engine& engine) {
    const InstalledNetworkStatus* installed = engine.FindShared<InstalledNetworkStatus>();
    return installed ? installed->service : nullptr;
}

bool RestFor(std::chrono::milliseconds period, const std::stop_token& stop) {
    // A condition variable that nothing notifies but the stop request: the wait ends at the period or at once on stop.
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait_for(lock, stop, period, [] { return false; });
    return !stop.stop_requested();
}

}  // namespace engine
