/*
 * Answers a share request by recording its three strings as one call of the service "share"; it
 * shows nothing and reports nothing back, as the interface has no result.
 */
#pragma once
// The share sheet double ("share"): records {"call":"share","subject","text","title"}.
#include "services/ScriptedService.h"
#include "services/share/ShareSheet.h"

namespace services {

class ScriptedShareSheet final : public ShareSheet, public ScriptedService {
public:
    std::string_view serviceName() const override { return "share"; }
    void Share(const ShareRequest& request) override {
        RecordCall({{"call", "share"}, {"subject", request.subject}, {"text", request.text}, {"title", request.title}});
    }
};

}  // namespace services
