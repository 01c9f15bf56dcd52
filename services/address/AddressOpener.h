#pragma once
// The system's opener of web and store addresses (the browser, the store app). Only http and https addresses are
// opened; whether the page loaded never comes back, only whether the address could be handed to the opener at all.
#include <string_view>

namespace services {

class AddressOpener {
public:
    virtual ~AddressOpener() = default;
    // False when the address was refused or no opener could take it.
    virtual bool Open(std::string_view address) = 0;

    // An http or https address with a host and no spaces or control characters: the only kind the game opens.
    static bool IsWebAddress(std::string_view address);
};

}  // namespace services
