#pragma once
// The platform services of one running game, owned together: the desktop implementations for a player, or the
// scriptable doubles for the headless driver and tests. The game reaches them through game::GameServices; the driver
// reaches the doubles by their script names ("analytics", "leaderboard", "probe"). The network status is the tools'
// (CorvelTools::NetworkManager), which the runtime installs in the engine.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "services/ScriptedService.h"
#include "services/ServiceSettings.h"
#include "services/analytics/Analytics.h"
#include "services/leaderboard/Leaderboard.h"
#include "services/remote/FileStorage.h"
#include "services/remote/RemoteDatabase.h"
#include "services/remote/WebFetch.h"

namespace engine {
class NetworkStatusService;
}

namespace engine {
class PreferenceStore;
}

namespace services {

class PlatformServices {
public:
    using ErrorSink = std::function<void(std::string)>;

    // Every service as its double; `settings`, when given, supply the addresses the doubles are asked for, and the
    // local (embedded) remote roots the remote doubles can answer from when a script says so.
    static std::unique_ptr<PlatformServices> Scripted(const ServiceSettings* settings = nullptr);
    // Every service as its desktop implementation: files go into `dataDir`, kept values into `store` (which must
    // outlive the services); failures of the services at run time are reported through `onError`.
    static std::unique_ptr<PlatformServices> Desktop(const ServiceSettings& settings,
                                                     const std::filesystem::path& dataDir,
                                                     engine::PreferenceStore& store, ErrorSink onError);

    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    Analytics& analytics() const { return *analytics_; }
    Leaderboard& leaderboard() const { return *leaderboard_; }
    engine::NetworkStatusService& networkStatus() const { return *networkStatus_; }
    RemoteDatabase& remoteDatabase() const { return *remoteDatabase_; }
    FileStorage& fileStorage() const { return *fileStorage_; }
    WebFetch& webFetch() const { return *webFetch_; }

    // The double a script names, null when there is none by that name (or these are the desktop services).
    ScriptedService* Double(std::string_view name) const;
    // The script names of the doubles, in a fixed order; empty for the desktop services.
    std::vector<std::string_view> doubleNames() const;

private:
    PlatformServices() = default;

    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<Leaderboard> leaderboard_;
    std::unique_ptr<engine::NetworkStatusService> networkStatus_;
    std::unique_ptr<RemoteDatabase> remoteDatabase_;
    std::unique_ptr<FileStorage> fileStorage_;
    std::unique_ptr<WebFetch> webFetch_;
    std::vector<ScriptedService*> doubles_;  // views of the services above when they are doubles
};

}  // namespace services
