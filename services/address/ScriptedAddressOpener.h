#pragma once
// The address opener double ("url"): records {"call":"open","url":...} for every address the game asks to open. The
// action "fail" ({"value": true}) makes every later open fail as a machine without an opener would, until
// {"value": false}.
#include "services/ScriptedService.h"
#include "services/address/AddressOpener.h"

namespace services {

class ScriptedAddressOpener final : public AddressOpener, public ScriptedService {
public:
    std::string_view serviceName() const override { return "url"; }
    bool Open(std::string_view address) override {
        RecordCall({{"call", "open"}, {"url", address}});
        return !failing_;
    }

protected:
    std::vector<std::string_view> actions() const override { return {"fail"}; }
    bool OnAction(std::string_view action, const nlohmann::json& command, nlohmann::json* value,
                  std::string* error) override {
        if (action == "fail") return SetFailing(command, failing_, value, error);
        return ScriptedService::OnAction(action, command, value, error);
    }

private:
    bool failing_ = false;
};

}  // namespace services
