#pragma once
// The part every scriptable service double shares: it remembers the calls the game made to it, each as a JSON object
// {"call": NAME, ...arguments by name}, and answers the driver's `service` verb. The headless driver and the tests use
// the doubles in place of the desktop services; a double never reaches a network, a file or a device.
//
//   service analytics calls  ->  [{"call":"initialize"},{"call":"progression","status":"complete","name":"Level Win: 3"}]
//
// "calls" hands over the calls made since the last such query (and forgets them). Doubles with more actions (answers to
// pending requests) add them through Act(). Calls may be recorded from any thread (the probe's double hears its
// probe thread); the actions run on the driver's thread.
#include <cstddef>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/JsonFields.h"

namespace services {

class ScriptedService {
public:
    virtual ~ScriptedService() = default;
    ScriptedService(const ScriptedService&) = delete;
    ScriptedService& operator=(const ScriptedService&) = delete;

    // The name scripts give it ("analytics", "leaderboard").
    virtual std::string_view serviceName() const = 0;

    // Runs one driver action. `command` is the whole command object (its "do", "name" and "action" included) for
    // actions that read more fields. False with one line in *error when the action is unknown or its fields are
    // wrong; a refused action changes nothing.
    bool Act(std::string_view action, const nlohmann::json& command, nlohmann::json* value, std::string* error);

    // The calls made since the last TakeCalls (the "calls" action).
    std::vector<nlohmann::json> TakeCalls();
    std::vector<nlohmann::json> calls() const;

    // A script that never reads the calls must not make the double grow without end; the oldest go first past this.
    static constexpr size_t kMaxCalls = 10000;

protected:
    ScriptedService() = default;

    void RecordCall(nlohmann::json call);
    // Runs before "calls" hands the calls over: a double whose calls come from another thread lets that thread reach
    // its next call first, so what a script reads does not depend on thread timing.
    virtual void Settle() {}

    // Checks an action's command against its own fields (the "do", "name" and "action" every command carries are
    // allowed too); false with "<service> <action>: <problem>" in *error when it does not fit.
    bool CheckActionFields(const nlohmann::json& command, std::string_view action,
                           std::initializer_list<engine::JsonField> own, std::string* error) const;
    // The same wording for a refusal of the double's own: "<service> <action>: <why>", always false.
    bool Refuse(std::string_view action, std::string_view why, std::string* error) const;

    // The actions of this double besides "calls", for messages.
    virtual std::vector<std::string_view> actions() const { return {}; }
    // An action other than "calls"; the default knows none.
    virtual bool OnAction(std::string_view action, const nlohmann::json& command, nlohmann::json* value,
                          std::string* error);

private:
    mutable std::mutex callsMutex_;
    std::vector<nlohmann::json> calls_;
    size_t dropped_ = 0;
};

// A double that a script can tell to fail from now on, as a platform without the service would: the action "fail"
// with {"value": true} fails every later request, {"value": false} works again.
class FailableScriptedService : public ScriptedService {
protected:
    bool failing() const { return failing_; }
    std::vector<std::string_view> actions() const override { return {"fail"}; }
    bool OnAction(std::string_view action, const nlohmann::json& command, nlohmann::json* value,
                  std::string* error) override;

private:
    bool failing_ = false;
};

}  // namespace services
