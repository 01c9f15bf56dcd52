#pragma once
// The address opener double ("url"): records {"call":"open","url":...} for every address the game asks to open.
#include "services/ScriptedService.h"
#include "services/address/AddressOpener.h"

namespace services {

class ScriptedAddressOpener final : public AddressOpener, public ScriptedService {
public:
    std::string_view serviceName() const override { return "url"; }
    void Open(std::string_view address) override { RecordCall({{"call", "open"}, {"url", address}}); }
};

}  // namespace services
