#pragma once
// The share sheet double ("share"): records {"call":"share","subject","text","title"}. The action "fail"
// ({"value": true}) makes every later share fail as a sheet that cannot open would, until {"value": false}.
#include "services/ScriptedService.h"
#include "services/share/ShareSheet.h"

namespace services {

class ScriptedShareSheet final : public ShareSheet, public FailableScriptedService {
public:
    std::string_view serviceName() const override { return "share"; }
    bool Share(const ShareRequest& request) override {
        RecordCall({{"call", "share"}, {"subject", request.subject}, {"text", request.text}, {"title", request.title}});
        return !failing();
    }
};

}  // namespace services
