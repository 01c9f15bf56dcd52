#pragma once
// Every platform service as its scriptable double, for a test that installs the game's services itself: the bundle
// it hands the game, and each double by its own type, to script it and to read the calls the game made.
//
//   ::test::ScriptedServices doubles_;                        // declared before the engine, so it outlives it
//   GameServices::Install(engine_, *store_, doubles_.bundle());
//   doubles_.analytics().TakeCalls();
//
// A test that brings a service of its own puts it in the bundle in place of the double.
#include <memory>

#include "services/PlatformServices.h"
#include "services/ServiceBundle.h"
#include "services/address/ScriptedAddressOpener.h"
#include "services/advertising/ScriptedAdvertising.h"
#include "services/analytics/ScriptedAnalytics.h"
#include "services/leaderboard/ScriptedLeaderboard.h"
#include "services/purchasing/ScriptedPurchasing.h"
#include "services/remote/ScriptedDatabase.h"
#include "services/remote/ScriptedStorage.h"
#include "services/remote/ScriptedWebFetch.h"
#include "services/share/ScriptedShareSheet.h"

namespace test {

class ScriptedServices {
public:
    ScriptedServices() : platform_(services::PlatformServices::Scripted()) {}

    services::ServiceBundle bundle() const { return platform_->bundle(); }

    services::ScriptedAnalytics& analytics() const { return As<services::ScriptedAnalytics>(platform_->analytics()); }
    services::ScriptedLeaderboard& leaderboard() const {
        return As<services::ScriptedLeaderboard>(platform_->leaderboard());
    }
    services::ScriptedDatabase& database() const { return As<services::ScriptedDatabase>(platform_->remoteDatabase()); }
    services::ScriptedStorage& storage() const { return As<services::ScriptedStorage>(platform_->fileStorage()); }
    services::ScriptedWebFetch& webFetch() const { return As<services::ScriptedWebFetch>(platform_->webFetch()); }
    services::ScriptedPurchasing& purchasing() const { return As<services::ScriptedPurchasing>(platform_->purchasing()); }
    services::ScriptedAdvertising& advertising() const {
        return As<services::ScriptedAdvertising>(platform_->advertising());
    }
    services::ScriptedShareSheet& share() const { return As<services::ScriptedShareSheet>(platform_->share()); }
    services::ScriptedAddressOpener& addresses() const {
        return As<services::ScriptedAddressOpener>(platform_->addresses());
    }

private:
    // The doubles are made as the driver makes them; a service of another kind here is a fault of the test's setup.
    template <class Double, class Service>
    static Double& As(Service& service) {
        return dynamic_cast<Double&>(service);
    }

    std::unique_ptr<services::PlatformServices> platform_;
};

}  // namespace test
