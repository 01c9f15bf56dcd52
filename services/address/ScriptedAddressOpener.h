#pragma once
// The address opener double ("url"): records {"call":"open","url":...} for every address the game asks to open. The
// action "fail" ({"value": true}) makes every later open fail as a machine without an opener would, until
// {"value": false}.
#include "services/ScriptedService.h"
#include "services/address/AddressOpener.h"

namespace services {

class ScriptedAddressOpener final : public AddressOpener, public FailableScriptedService {
public:
    std::string_view serviceName() const override { return "url"; }
    bool Open(std::string_view address) override {
        RecordCall({{"call", "open"}, {"url", address}});
        return !failing();
    }
};

}  // namespace services
