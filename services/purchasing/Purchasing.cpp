/*
 * Maps a product kind to its script word; anything but Consumable reads "nonconsumable".
 */
#include "services/purchasing/Purchasing.h"

namespace services {

std::string_view ProductKindName(ProductKind kind) {
    return kind == ProductKind::Consumable ? "consumable" : "nonconsumable";
}

}  // namespace services
