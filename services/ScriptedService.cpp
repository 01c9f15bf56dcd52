/*
 * Carries script commands to a double and keeps a bounded log of the calls made on it. Act answers
 * "calls" itself and passes other actions to the virtual OnAction, whose base version refuses them
 * with a list of the known ones. Calls enter through RecordCall and leave through TakeCalls, with
 * one mutex guarding the log and its drop count. FailableScriptedService adds a "fail" switch in
 * front of that base version.
 */
#include "services/ScriptedService.h"

#include "engine/json/JsonFields.h"

namespace services {

bool ScriptedService::Act(std::string_view action, const nlohmann::json& command, nlohmann::json* value,
                          std::string* error) {
    if (action == "calls") {
        // "calls" reads nothing more; a stray field is a script mistake worth naming.
        static constexpr engine::JsonField kFields[] = {{.name = "do"}, {.name = "name"}, {.name = "action"}};
        if (std::string problem = engine::CheckJsonFields(command, kFields); !problem.empty()) {
            if (error) *error = std::string(serviceName()) + " calls: " + problem;
            return false;
        }
        // Runs before the log is taken, so a call recorded while settling is part of this answer.
        Settle();
        nlohmann::json list = nlohmann::json::array();
        // Taking empties the log: a second "calls" returns only what was recorded since the first.
        for (nlohmann::json& call : TakeCalls()) list.push_back(std::move(call));
        if (value) *value = std::move(list);
        return true;
    }
    return OnAction(action, command, value, error);
}

// The end of the chain for actions nobody handled. It always returns false, and builds the message
// only when the caller wants one.
bool ScriptedService::OnAction(std::string_view action, const nlohmann::json&, nlohmann::json*, std::string* error) {
    if (error) {
        std::string known = "calls";
        for (std::string_view name : actions()) known += ", " + std::string(name);
        *error = std::string(serviceName()) + ": unknown action \"" + std::string(action) + "\" (actions: " + known + ")";
    }
    return false;
}

// Returns a copy and leaves the log intact, unlike TakeCalls.
std::vector<nlohmann::json> ScriptedService::calls() const {
    std::lock_guard lock(callsMutex_);
    return calls_;
}

bool ScriptedService::CheckActionFields(const nlohmann::json& command, std::string_view action,
                                        std::initializer_list<engine::JsonField> own, std::string* error) const {
    // These three fields belong to the command itself and are accepted for each action, so callers
    // list only their own.
    std::vector<engine::JsonField> fields = {{.name = "do"}, {.name = "name"}, {.name = "action"}};
    fields.insert(fields.end(), own);
    const std::string problem = engine::CheckJsonFields(command, fields);
    return problem.empty() || Refuse(action, problem, error);
}

// Always returns false, so a caller can write the message and fail in a single return statement.
bool ScriptedService::Refuse(std::string_view action, std::string_view why, std::string* error) const {
    if (error) *error = std::string(serviceName()) + " " + std::string(action) + ": " + std::string(why);
    return false;
}

std::vector<nlohmann::json> ScriptedService::TakeCalls() {
    std::lock_guard lock(callsMutex_);
    std::vector<nlohmann::json> out;
    // The dropped calls were older than those still held, so their count goes first. With three
    // dropped, the list opens with call "dropped", count 3.
    if (dropped_ > 0)
        out.push_back({{"call", "dropped"}, {"count", dropped_}});
    dropped_ = 0;
    for (nlohmann::json& call : calls_) out.push_back(std::move(call));
    calls_.clear();
    return out;
}

void ScriptedService::RecordCall(nlohmann::json call) {
    std::lock_guard lock(callsMutex_);
    // At the limit the oldest entry makes room for the new one, so the log never grows past
    // kMaxCalls and keeps the latest calls.
    if (calls_.size() >= kMaxCalls) {
        calls_.erase(calls_.begin());
        ++dropped_;
    }
    calls_.push_back(std::move(call));
}

bool FailableScriptedService::OnAction(std::string_view action, const nlohmann::json& command, nlohmann::json* value,
                                       std::string* error) {
    if (action != "fail") return ScriptedService::OnAction(action, command, value, error);
    if (!CheckActionFields(command, action, {{.name = "value", .type = engine::JsonType::Boolean, .required = true}},
                           error))
        return false;
    // Reached only after the check has confirmed that "value" is present and boolean, which at()
    // and get<bool>() rely on to not throw.
    failing_ = command.at("value").get<bool>();
    if (value) *value = nullptr;
    return true;
}

}  // namespace services
