#pragma once
// The remote database double, "db" to scripts: each read of the root waits for a script's answer.
//   answer {keys: ["acme", ...]}   the pending read gets these keys, in this order
//   answer {fail: true}            the pending read fails
//   answer {embedded: true}        the pending read gets what the embedded database (the shipped file) holds
//   calls                          read {path: "/"}
#include <memory>

#include "services/ScriptedRequests.h"
#include "services/ScriptedService.h"
#include "services/remote/RemoteDatabase.h"

namespace services {

class ScriptedDatabase final : public RemoteDatabase, public ScriptedService {
public:
    // `embedded`: the shipped database, for "embedded" answers (null: none).
    explicit ScriptedDatabase(std::unique_ptr<RemoteDatabase> embedded = nullptr);
    ~ScriptedDatabase() override;

    std::string_view serviceName() const override { return "db"; }
    std::unique_ptr<engine::PendingRequest<DatabaseKeys>> ReadRootKeys() override;

protected:
    std::vector<std::string_view> actions() const override { return {"answer"}; }
    bool OnAction(std::string_view action, const nlohmann::json& command, nlohmann::json* value,
                  std::string* error) override;

private:
    std::unique_ptr<RemoteDatabase> embedded_;
    ScriptedRequests<DatabaseKeys> reads_;
};

}  // namespace services
