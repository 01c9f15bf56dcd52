#include "services/address/AddressOpener.h"

#include <algorithm>

namespace services {

bool AddressOpener::IsWebAddress(std::string_view address) {
    std::string_view rest;
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")})
        if (address.starts_with(scheme)) rest = address.substr(scheme.size());
    if (rest.empty() || rest.front() == '/') return false;  // no scheme we open, or no host
    // Spaces and control characters would let an address run into an argument or a header.
    return std::none_of(address.begin(), address.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
}

}  // namespace services
