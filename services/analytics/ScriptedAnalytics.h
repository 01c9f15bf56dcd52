#pragma once
// The analytics double: records the game's calls for scripts and tests, as
//   {"call":"initialize"}  {"call":"progression","status":"complete","name":"Level Win: 3"}  {"call":"custom","id":"..."}
#include "services/ScriptedService.h"
#include "services/analytics/Analytics.h"

namespace services {

class ScriptedAnalytics final : public Analytics, public ScriptedService {
public:
    ScriptedAnalytics() = default;

    std::string_view serviceName() const override { return "analytics"; }

    void Initialize() override;
    void ProgressionEvent(ProgressionStatus status, std::string_view name) override;
    void CustomEvent(std::string_view id) override;
};

}  // namespace services
