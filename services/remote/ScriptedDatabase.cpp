/*
 * Lets a script play the database: a read is recorded and left waiting, and a later "answer"
 * action builds the keys or a failure and hands it over. The read has to be started first, since
 * an answer with nothing waiting for it fails the action. Actions other than "answer" go to the
 * base class.
 */
#include "services/remote/ScriptedDatabase.h"

#include "engine/json/JsonFields.h"
#include "services/remote/EmbeddedAnswer.h"

namespace services {

ScriptedDatabase::ScriptedDatabase(std::unique_ptr<RemoteDatabase> embedded) : embedded_(std::move(embedded)) {}
ScriptedDatabase::~ScriptedDatabase() = default;

std::unique_ptr<engine::PendingRequest<DatabaseKeys>> ScriptedDatabase::ReadRootKeys() {
    RecordCall({{"call", "read"}, {"path", "/"}});
    // The root is the one thing read here, so one fixed key serves; OnAction must give its answer
    // under the same "/".
    return reads_.Start("/");
}

bool ScriptedDatabase::OnAction(std::string_view action, const nlohmann::json& command, nlohmann::json* value,
                                std::string* error) {
    if (action != "answer") return ScriptedService::OnAction(action, command, value, error);
    static constexpr engine::JsonField kFields[] = {
        {.name = "do"}, {.name = "name"}, {.name = "action"},
        {.name = "keys", .type = engine::JsonType::Array},
        {.name = "fail", .type = engine::JsonType::Boolean},
        {.name = "embedded", .type = engine::JsonType::Boolean}};
    std::optional<DatabaseKeys> answer;
    // After this exactly one kind is present, so the last branch below can take "embedded" for
    // granted.
    if (!ReadAnswerKind(command, kFields, "db answer", {"keys", "fail", "embedded"}, error)) return false;
    if (command.contains("keys")) {
        DatabaseKeys keys;
        for (const nlohmann::json& key : command.at("keys")) {
            // The field table only says that "keys" is an array, so its members are checked here.
            // One that is not a text refuses the whole command, and the read stays pending because
            // nothing has been given yet.
            if (!key.is_string()) {
                if (error) *error = "db answer: keys must be texts";
                return false;
            }
            keys.keys.push_back(key.get<std::string>());
        }
        answer = std::move(keys);
    } else if (command.contains("fail")) {
        answer = DatabaseKeys{{}, "the read failed (scripted)"};
    } else {
        // The embedded database is polled just once, so it has to answer at once. If it gives
        // nothing, *error is already filled in. A read that failed is still an answer and is
        // passed on.
        answer = AnswerFromEmbedded<DatabaseKeys>(embedded_.get(), "db answer", error,
                                                  [](RemoteDatabase& db) { return db.ReadRootKeys(); });
        if (!answer) return false;
    }
    if (!reads_.Give("/", std::move(*answer))) {
        if (error) *error = "db answer: no read of the database is pending";
        return false;
    }
    if (value) *value = true;
    return true;
}

}  // namespace services
