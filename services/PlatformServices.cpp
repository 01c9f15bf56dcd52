#include "services/PlatformServices.h"

#include "services/analytics/JsonLinesAnalytics.h"
#include "services/analytics/ScriptedAnalytics.h"
#include "services/leaderboard/ScriptedLeaderboard.h"
#include "services/leaderboard/StoreLeaderboard.h"
#include "services/network/DesktopNetworkStatus.h"
#include "services/network/ScriptedNetworkStatus.h"

namespace services {

PlatformServices::~PlatformServices() = default;

std::unique_ptr<PlatformServices> PlatformServices::Scripted(const ServiceSettings* settings) {
    std::unique_ptr<PlatformServices> services(new PlatformServices());
    auto analytics = std::make_unique<ScriptedAnalytics>();
    auto leaderboard = std::make_unique<ScriptedLeaderboard>();
    auto probe = std::make_unique<ScriptedNetworkStatus>(settings ? settings->network : engine::NetworkStatusSettings{});
    services->doubles_ = {analytics.get(), leaderboard.get(), probe.get()};
    services->analytics_ = std::move(analytics);
    services->leaderboard_ = std::move(leaderboard);
    services->networkStatus_ = std::move(probe);
    return services;
}

std::unique_ptr<PlatformServices> PlatformServices::Desktop(const ServiceSettings& settings,
                                                            const std::filesystem::path& dataDir,
                                                            engine::PreferenceStore& store, ErrorSink onError) {
    std::unique_ptr<PlatformServices> services(new PlatformServices());
    services->analytics_ =
        std::make_unique<JsonLinesAnalytics>(dataDir / settings.analytics.file, settings.analytics.gameKey, onError);
    services->leaderboard_ = std::make_unique<StoreLeaderboard>(store, settings.leaderboard.boards, onError);
    services->networkStatus_ = std::make_unique<DesktopNetworkStatus>(settings.network);
    return services;
}

ScriptedService* PlatformServices::Double(std::string_view name) const {
    for (ScriptedService* service : doubles_)
        if (service->serviceName() == name) return service;
    return nullptr;
}

std::vector<std::string_view> PlatformServices::doubleNames() const {
    std::vector<std::string_view> names;
    for (const ScriptedService* service : doubles_) names.push_back(service->serviceName());
    return names;
}

}  // namespace services
