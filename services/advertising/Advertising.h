#pragma once
// The advertising network the game shows adverts through: one banner, one interstitial and one rewarded video, each
// loaded by its unit identifier in the background and then shown. The listener hears when an advert has finished
// loading, the rewarded video's reward, and each advert's close, always on the engine's main thread. A network may
// report a reward before or after the close, or not at all; the game settles that itself.
#include <functional>
#include <string_view>

namespace services {

enum class AdvertKind { Banner, Interstitial, Rewarded };
enum class BannerPosition { Top, Bottom };

// "banner", "interstitial", "rewarded" and "top", "bottom", as scripts write them.
std::string_view AdvertKindName(AdvertKind kind);
std::string_view BannerPositionName(BannerPosition position);

class AdvertisingListener {
public:
    virtual ~AdvertisingListener() = default;
    virtual void OnAdvertLoaded(AdvertKind /*kind*/, bool /*ok*/) {}
    virtual void OnRewardEarned() = 0;
    virtual void OnAdvertClosed(AdvertKind kind) = 0;
};

// Where a network of the game's own adverts draws them: the game's scene. A full-screen card reports the end of a
// rewarded card's countdown (`watched`) and the press of its close button (`closed`).
class AdvertStage {
public:
    struct CardReports {
        std::function<void()> watched;
        std::function<void()> closed;
    };
    virtual ~AdvertStage() = default;
    virtual void ShowBanner(BannerPosition position) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowCard(AdvertKind kind, CardReports reports) = 0;
};

class Advertising {
public:
    virtual ~Advertising() = default;

    // Where a network that draws in the game's scene shows its adverts; null: nowhere (nothing then loads). Other
    // networks ignore it.
    virtual void SetStage(AdvertStage* /*stage*/) {}

    // Null: nobody listens (the reports are dropped).
    virtual void SetListener(AdvertisingListener* listener) = 0;
    virtual void Initialize(std::string_view app) = 0;
    // Starts loading an advert of this kind into its slot (a banner sits at `position`); "loaded" turns true once one
    // is ready. A new load replaces what the slot held.
    virtual void Load(AdvertKind kind, std::string_view unit, BannerPosition position = BannerPosition::Bottom) = 0;
    virtual bool IsLoaded(AdvertKind kind) const = 0;
    // Shows the loaded advert (an interstitial or a video full screen, once: it must be loaded again after it);
    // nothing when none is loaded.
    virtual void Show(AdvertKind kind) = 0;
    // Hides the banner.
    virtual void Hide(AdvertKind kind) = 0;
};

}  // namespace services
