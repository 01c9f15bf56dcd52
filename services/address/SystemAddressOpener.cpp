/*
 * Checks an address, then hands it to the system opener, sending one line to the error sink on
 * either failure.
 */
#include "services/address/SystemAddressOpener.h"

#include "engine/platform/OpenAddress.h"

namespace services {

bool SystemAddressOpener::Open(std::string_view address) {
    if (!IsWebAddress(address)) {
        // Quotes at most 200 bytes, as refused text can be any length.
        onError_("address opener: refused \"" + std::string(address.substr(0, 200)) +
                 "\": only http and https addresses are opened");
        return false;
    }
    std::string why;
    if (!engine::OpenWithSystemOpener(address, &why)) {
        onError_("address opener: cannot open " + std::string(address) + ": " + why);
        return false;
    }
    return true;
}

}  // namespace services
