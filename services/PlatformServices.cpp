#include "services/PlatformServices.h"

#include "services/analytics/JsonLinesAnalytics.h"
#include "services/analytics/ScriptedAnalytics.h"
#include "services/leaderboard/ScriptedLeaderboard.h"
#include "services/leaderboard/StoreLeaderboard.h"
#include "services/address/ScriptedAddressOpener.h"
#include "services/address/SystemAddressOpener.h"
#include "services/advertising/HouseAdverts.h"
#include "services/advertising/ScriptedAdvertising.h"
#include "services/purchasing/DesktopPurchasing.h"
#include "services/purchasing/ScriptedPurchasing.h"
#include "services/share/ClipboardShareSheet.h"
#include "services/share/ScriptedShareSheet.h"

namespace services {

PlatformServices::~PlatformServices() = default;

void PlatformServices::ReadStoreSettings(const ServiceSettings* settings) {
    if (settings) storeSettings_ = StoreSettings::Read(settings->document, ServiceSettings::kFileName, &storeNotes_);
}

std::unique_ptr<PlatformServices> PlatformServices::Scripted(const ServiceSettings* settings) {
    std::unique_ptr<PlatformServices> services(new PlatformServices());
    services->ReadStoreSettings(settings);
    auto analytics = std::make_unique<ScriptedAnalytics>();
    auto leaderboard = std::make_unique<ScriptedLeaderboard>();
    auto purchasing = std::make_unique<ScriptedPurchasing>();
    auto advertising = std::make_unique<ScriptedAdvertising>();
    auto share = std::make_unique<ScriptedShareSheet>();
    auto addresses = std::make_unique<ScriptedAddressOpener>();
    services->doubles_ = {analytics.get(), leaderboard.get(), purchasing.get(), advertising.get(), share.get(),
                          addresses.get()};
    services->analytics_ = std::move(analytics);
    services->leaderboard_ = std::move(leaderboard);
    services->purchasing_ = std::move(purchasing);
    services->advertising_ = std::move(advertising);
    services->share_ = std::move(share);
    services->addresses_ = std::move(addresses);
    return services;
}

std::unique_ptr<PlatformServices> PlatformServices::Desktop(const ServiceSettings& settings,
                                                            const std::filesystem::path& dataDir,
                                                            engine::PreferenceStore& store, ErrorSink onError) {
    std::unique_ptr<PlatformServices> services(new PlatformServices());
    services->analytics_ =
        std::make_unique<JsonLinesAnalytics>(dataDir / settings.analytics.file, settings.analytics.gameKey, onError);
    services->leaderboard_ = std::make_unique<StoreLeaderboard>(store, settings.leaderboard.boards, onError);
    services->ReadStoreSettings(&settings);
    services->purchasing_ = std::make_unique<DesktopPurchasing>(services->storeSettings_.sandbox, store, onError);
    services->advertising_ = std::make_unique<HouseAdverts>();
    services->addresses_ = std::make_unique<SystemAddressOpener>(onError);
    auto share = std::make_unique<ClipboardShareSheet>(onError);
    services->clipboardShare_ = share.get();
    services->share_ = std::move(share);
    return services;
}

void PlatformServices::SetClipboard(engine::Clipboard* clipboard, ErrorSink notice) {
    // The doubles' share sheet only records.
    if (clipboardShare_) clipboardShare_->Attach(clipboard, std::move(notice));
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
