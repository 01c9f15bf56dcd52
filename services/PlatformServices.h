#pragma once
// The platform services of one running game, owned together: the desktop implementations for a player, or the
// scriptable doubles for the headless driver and tests. The game is handed them once, as a ServiceBundle of
// interfaces, through game::GameServices; the driver
// reaches the doubles by their script names ("analytics", "leaderboard", "probe", "db", "storage", "http", "iap",
// "ads", "share", "url"). The network status is the tools' (CorvelTools::NetworkManager), which the runtime installs
// in the engine.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/LineSink.h"
#include "services/ScriptedService.h"
#include "services/ServiceBundle.h"
#include "services/ServiceSettings.h"
#include "services/analytics/Analytics.h"
#include "services/StoreSettings.h"
#include "services/address/AddressOpener.h"
#include "services/advertising/Advertising.h"
#include "services/leaderboard/Leaderboard.h"
#include "services/remote/FileStorage.h"
#include "services/remote/RemoteDatabase.h"
#include "services/remote/WebFetch.h"

namespace engine {
class NetworkStatusService;
}
#include "services/purchasing/Purchasing.h"
#include "services/share/ShareSheet.h"

namespace engine {
class Clipboard;
class PreferenceStore;
}

namespace services {

class PlatformServices {
public:

    // Every service as its double; `settings`, when given, supply the addresses the doubles are asked for, and the
    // local (embedded) remote roots the remote doubles can answer from when a script says so.
    static std::unique_ptr<PlatformServices> Scripted(const ServiceSettings* settings = nullptr);
    // Every service as its desktop implementation: files go into `dataDir`, kept values into `store` (which must
    // outlive the services); failures of the services at run time are reported through `onError`.
    static std::unique_ptr<PlatformServices> Desktop(const ServiceSettings& settings,
                                                     const std::filesystem::path& dataDir,
                                                     engine::PreferenceStore& store, engine::LineSink onError);
    // The desktop's share sheet copies to this clipboard (null: none; it must outlive its use) and tells the player
    // through `notice`. The doubles ignore it.
    void SetClipboard(engine::Clipboard* clipboard, engine::LineSink notice);

    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    Analytics& analytics() const { return *analytics_; }
    Leaderboard& leaderboard() const { return *leaderboard_; }
    engine::NetworkStatusService& networkStatus() const { return *networkStatus_; }
    RemoteDatabase& remoteDatabase() const { return *remoteDatabase_; }
    FileStorage& fileStorage() const { return *fileStorage_; }
    WebFetch& webFetch() const { return *webFetch_; }
    Purchasing& purchasing() const { return *purchasing_; }
    Advertising& advertising() const { return *advertising_; }
    ShareSheet& share() const { return *share_; }
    AddressOpener& addresses() const { return *addresses_; }
    // Every service above by its interface, as the game is given them.
    ServiceBundle bundle() const;
    // The store's and the adverts' values, and what was wrong with them (one line each, for the log).
    const StoreSettings& storeSettings() const { return storeSettings_; }
    const std::vector<std::string>& storeNotes() const { return storeNotes_; }

    // The double a script names, null when there is none by that name (or these are the desktop services).
    ScriptedService* Double(std::string_view name) const;
    // The script names of the doubles, in a fixed order; empty for the desktop services.
    std::vector<std::string_view> doubleNames() const;

private:
    PlatformServices() = default;
    void ReadStoreSettings(const ServiceSettings* settings);

    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<Leaderboard> leaderboard_;
    std::unique_ptr<engine::NetworkStatusService> networkStatus_;
    std::unique_ptr<RemoteDatabase> remoteDatabase_;
    std::unique_ptr<FileStorage> fileStorage_;
    std::unique_ptr<WebFetch> webFetch_;
    std::unique_ptr<Purchasing> purchasing_;
    std::unique_ptr<Advertising> advertising_;
    std::unique_ptr<ShareSheet> share_;
    std::unique_ptr<AddressOpener> addresses_;
    StoreSettings storeSettings_;
    std::vector<std::string> storeNotes_;
    class ClipboardShareSheet* clipboardShare_ = nullptr;  // the desktop's share sheet, for its clipboard
    std::vector<ScriptedService*> doubles_;  // views of the services above when they are doubles
};

}  // namespace services
