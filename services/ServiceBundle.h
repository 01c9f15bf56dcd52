#pragma once
// The platform services the game talks to, each by its interface, as the app hands them to the game once
// (game::GameServicesSetup::services). The bundle owns nothing: services::PlatformServices owns the desktop
// implementations or the scriptable doubles, and fills the bundle from them (PlatformServices::bundle()); a test
// fills it from its own doubles (tests/support/ScriptedServices.h). Every entry is required.
//
// Adding a service: its interface here (services/<name>/), its desktop implementation (PlatformServices::Desktop),
// its double (services/<name>/Scripted*.h, made in PlatformServices::Scripted), and one line where the bundle is
// filled (PlatformServices::bundle()).
#include "services/address/AddressOpener.h"
#include "services/advertising/Advertising.h"
#include "services/analytics/Analytics.h"
#include "services/leaderboard/Leaderboard.h"
#include "services/purchasing/Purchasing.h"
#include "services/remote/FileStorage.h"
#include "services/remote/RemoteDatabase.h"
#include "services/remote/WebFetch.h"
#include "services/share/ShareSheet.h"

namespace services {

struct ServiceBundle {
    Analytics* analytics = nullptr;
    Leaderboard* leaderboard = nullptr;
    RemoteDatabase* remoteDatabase = nullptr;
    FileStorage* fileStorage = nullptr;
    WebFetch* webFetch = nullptr;
    Purchasing* purchasing = nullptr;
    Advertising* advertising = nullptr;
    ShareSheet* share = nullptr;
    AddressOpener* addresses = nullptr;

    // Every entry is given.
    bool complete() const {
        return analytics && leaderboard && remoteDatabase && fileStorage && webFetch && purchasing && advertising &&
               share && addresses;
    }
};

}  // namespace services
