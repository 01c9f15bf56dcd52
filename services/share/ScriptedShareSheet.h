#pragma once
// The share sheet double ("share"): records {"call":"share","subject","text","title"}. The action "fail"
// ({"value": true}) makes every later share fail as a sheet that cannot open would, until {"value": false}.
#include "services/ScriptedService.h"
#include "services/share/ShareSheet.h"

namespace services {

class ScriptedShareSheet final : public ShareSheet, public ScriptedService {
public:
    std::string_view serviceName() const override { return "share"; }
    bool Share(const ShareRequest& request) override {
        RecordCall({{"call", "share"}, {"subject", request.subject}, {"text", request.text}, {"title", request.title}});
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
