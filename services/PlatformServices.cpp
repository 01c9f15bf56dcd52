/*
 * Builds the complete set of services in one of two ways and owns it through interface pointers.
 * Scripted fills the members with doubles and also keeps a list of raw views, which Double and
 * doubleNames search; Desktop fills the same members with working implementations and leaves that
 * list empty. Both take their remote services from MakeRemote and their store values from
 * ReadStoreSettings. bundle then lends the services out without giving up ownership, so the object
 * has to outlive its users.
 */
#include "services/PlatformServices.h"

#include "services/analytics/JsonLinesAnalytics.h"
#include "services/analytics/ScriptedAnalytics.h"
#include "services/leaderboard/ScriptedLeaderboard.h"
#include "services/leaderboard/StoreLeaderboard.h"
#include "services/address/ScriptedAddressOpener.h"
#include "services/address/SystemAddressOpener.h"
#include "services/advertising/HouseAdverts.h"
#include "services/advertising/ScriptedAdvertising.h"
#include "services/network/DesktopNetworkStatus.h"
#include "services/network/ScriptedNetworkStatus.h"
#include "services/purchasing/DesktopPurchasing.h"
#include "services/purchasing/ScriptedPurchasing.h"
#include "services/remote/DesktopWebFetch.h"
#include "services/remote/RestDatabase.h"
#include "services/remote/RestStorage.h"
#include "services/remote/ScriptedDatabase.h"
#include "services/remote/ScriptedStorage.h"
#include "services/remote/ScriptedWebFetch.h"
#include "services/share/ClipboardShareSheet.h"
#include "services/share/ScriptedShareSheet.h"

namespace services {

// Defaulted here and not in the header, which only forward declares NetworkStatusService:
// unique_ptr needs the complete type to delete it.
PlatformServices::~PlatformServices() = default;

namespace {

// The remote services over the settings' roots. `localOnly`: only roots served from local files (the embedded data
// a double may answer from); others are left out.
struct RemoteServices {
    std::unique_ptr<RemoteDatabase> database;
    std::unique_ptr<FileStorage> storage;
    std::unique_ptr<WebFetch> fetch;
};

// Builds the three remote services from one set of settings and limits, for the desktop directly
// and for the doubles as the source they wrap.
RemoteServices MakeRemote(const RemoteSettings& remote, bool localOnly) {
    auto keep = [localOnly](const std::optional<RemoteRoot>& root) {
        // With localOnly set, a missing root and a root of another kind both become nullopt;
        // without it the root passes through unchanged, missing or not.
        return localOnly && !(root && root->kind == RemoteRoot::Kind::Local) ? std::nullopt : root;
    };
    std::vector<std::filesystem::path> folders;
    // The web fetch receives a folder only when storage is served locally; otherwise its list is
    // empty. This does not depend on localOnly.
    if (remote.storage && remote.storage->kind == RemoteRoot::Kind::Local) folders.push_back(remote.storage->local);
    RemoteServices made;
    made.database = std::make_unique<RestDatabase>(keep(remote.database), remote.limits);
    made.storage = std::make_unique<RestStorage>(keep(remote.storage), remote.limits);
    made.fetch = std::make_unique<DesktopWebFetch>(std::move(folders), remote.limits);
    return made;
}

}  // namespace

// Null settings leave storeSettings_ at its defaults and storeNotes_ empty. Problems found while
// reading are collected as notes and do not stop the construction.
void PlatformServices::ReadStoreSettings(const ServiceSettings* settings) {
    if (settings) storeSettings_ = StoreSettings::Read(settings->document, ServiceSettings::kFileName, &storeNotes_);
}

std::unique_ptr<PlatformServices> PlatformServices::Scripted(const ServiceSettings* settings) {
    // The constructor is private, so make_unique cannot reach it and the object is created with
    // new inside this member.
    std::unique_ptr<PlatformServices> services(new PlatformServices());
    services->ReadStoreSettings(settings);
    // The doubles are first held by their concrete types, because doubles_ needs them as
    // ScriptedService while the members below only know the service interfaces.
    auto analytics = std::make_unique<ScriptedAnalytics>();
    auto leaderboard = std::make_unique<ScriptedLeaderboard>();
    auto probe = std::make_unique<ScriptedNetworkStatus>(settings ? settings->network : engine::NetworkStatusSettings{});
    RemoteServices embedded = MakeRemote(settings ? settings->remote : RemoteSettings{}, true);
    auto database = std::make_unique<ScriptedDatabase>(std::move(embedded.database));
    auto storage = std::make_unique<ScriptedStorage>(std::move(embedded.storage));
    auto fetch = std::make_unique<ScriptedWebFetch>(std::move(embedded.fetch));
    auto purchasing = std::make_unique<ScriptedPurchasing>();
    auto advertising = std::make_unique<ScriptedAdvertising>();
    auto share = std::make_unique<ScriptedShareSheet>();
    auto addresses = std::make_unique<ScriptedAddressOpener>();
    // The views are taken before the moves below, after which get() on these locals would return
    // null. Moving a unique_ptr leaves the object at its address, so the views stay valid as long
    // as the members own the doubles. The order here is the order doubleNames reports.
    services->doubles_ = {analytics.get(),  leaderboard.get(), probe.get(), database.get(),
                          storage.get(),    fetch.get(),       purchasing.get(), advertising.get(),
                          share.get(),      addresses.get()};
    services->analytics_ = std::move(analytics);
    services->leaderboard_ = std::move(leaderboard);
    services->networkStatus_ = std::move(probe);
    services->remoteDatabase_ = std::move(database);
    services->fileStorage_ = std::move(storage);
    services->webFetch_ = std::move(fetch);
    services->purchasing_ = std::move(purchasing);
    services->advertising_ = std::move(advertising);
    services->share_ = std::move(share);
    services->addresses_ = std::move(addresses);
    return services;
}

// Assembles the desktop set. onError is copied into each service that takes it, and store is
// passed by reference to both the leaderboard and purchasing.
std::unique_ptr<PlatformServices> PlatformServices::Desktop(const ServiceSettings& settings,
                                                            const std::filesystem::path& dataDir,
                                                            engine::PreferenceStore& store, engine::LineSink onError) {
    std::unique_ptr<PlatformServices> services(new PlatformServices());
    services->analytics_ =
        std::make_unique<JsonLinesAnalytics>(dataDir / settings.analytics.file, settings.analytics.gameKey, onError,
                                             settings.analytics.collector, settings.analytics.maxFileBytes);
    services->leaderboard_ =
        std::make_unique<StoreLeaderboard>(store, settings.leaderboard.boards, onError, settings.leaderboard.postAddress);
    services->networkStatus_ = std::make_unique<DesktopNetworkStatus>(settings.network);
    RemoteServices remote = MakeRemote(settings.remote, false);
    services->remoteDatabase_ = std::move(remote.database);
    services->fileStorage_ = std::move(remote.storage);
    services->webFetch_ = std::move(remote.fetch);
    // Has to come before purchasing is built, since the next statement reads sandbox and
    // sandboxPrices from storeSettings_; read later, they would still be the defaults.
    services->ReadStoreSettings(&settings);
    services->purchasing_ = std::make_unique<DesktopPurchasing>(services->storeSettings_.sandbox, store, onError,
                                                                services->storeSettings_.sandboxPrices);
    services->advertising_ = std::make_unique<HouseAdverts>();
    services->addresses_ = std::make_unique<SystemAddressOpener>(onError);
    auto share = std::make_unique<ClipboardShareSheet>(onError);
    // Keeps the concrete pointer before ownership moves to share_, because SetClipboard needs
    // Attach, which it calls on the concrete type.
    services->clipboardShare_ = share.get();
    services->share_ = std::move(share);
    return services;
}

// The pointers are borrowed and become invalid when this object is destroyed. The network status
// is left out and is reached through networkStatus().
ServiceBundle PlatformServices::bundle() const {
    ServiceBundle bundle;
    bundle.analytics = analytics_.get();
    bundle.leaderboard = leaderboard_.get();
    bundle.remoteDatabase = remoteDatabase_.get();
    bundle.fileStorage = fileStorage_.get();
    bundle.webFetch = webFetch_.get();
    bundle.purchasing = purchasing_.get();
    bundle.advertising = advertising_.get();
    bundle.share = share_.get();
    bundle.addresses = addresses_.get();
    return bundle;
}

// clipboardShare_ is set by Desktop alone, so with the doubles the call drops both arguments.
void PlatformServices::SetClipboard(engine::Clipboard* clipboard, engine::LineSink notice) {
    // The doubles' share sheet only records.
    if (clipboardShare_) clipboardShare_->Attach(clipboard, std::move(notice));
}

// Compares against each double's own serviceName and returns the first match. The result is a view
// that must not be deleted.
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
