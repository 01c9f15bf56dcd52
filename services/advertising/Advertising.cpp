/*
 * Gives the advert enums the fixed words that scripts use for them.
 */
#include "services/advertising/Advertising.h"

namespace services {

std::string_view AdvertKindName(AdvertKind kind) {
    switch (kind) {
        case AdvertKind::Banner: return "banner";
        case AdvertKind::Interstitial: return "interstitial";
        case AdvertKind::Rewarded: return "rewarded";
    }
    // Reached only by a value outside the enum, such as a bad cast.
    return "banner";
}

std::string_view BannerPositionName(BannerPosition position) {
    return position == BannerPosition::Top ? "top" : "bottom";
}

}  // namespace services
