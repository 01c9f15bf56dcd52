/*
 * Lets a script play the storage: an address request is recorded and waits under its file name,
 * and an "answer" action naming that file supplies an address, a failure or what the embedded
 * storage says. The request has to come before its answer. Actions other than "answer" go to the
 * base class.
 */
#include "services/remote/ScriptedStorage.h"

#include "services/remote/EmbeddedAnswer.h"

namespace services {

ScriptedStorage::ScriptedStorage(std::unique_ptr<FileStorage> embedded) : embedded_(std::move(embedded)) {}
ScriptedStorage::~ScriptedStorage() = default;

std::unique_ptr<engine::PendingRequest<StorageAddress>> ScriptedStorage::RequestDownloadAddress(const std::string& file) {
    RecordCall({{"call", "address"}, {"file", file}});
    // The file name is the key, so an answer reaches a request for that file and not simply the
    // next one waiting.
    return requests_.Start(file);
}

bool ScriptedStorage::OnAction(std::string_view action, const nlohmann::json& command, nlohmann::json* value,
                               std::string* error) {
    if (action != "answer") return ScriptedService::OnAction(action, command, value, error);
    static constexpr engine::JsonField kFields[] = {
        {.name = "do"}, {.name = "name"}, {.name = "action"},
        {.name = "file", .type = engine::JsonType::String, .required = true},
        {.name = "url", .type = engine::JsonType::String},
        {.name = "fail", .type = engine::JsonType::Boolean},
        {.name = "embedded", .type = engine::JsonType::Boolean}};
    if (!ReadAnswerKind(command, kFields, "storage answer", {"url", "fail", "embedded"}, error)) return false;
    // at() and get() cannot throw here: the table marks "file" as required and a text, and
    // ReadAnswerKind has checked it.
    const std::string file = command.at("file").get<std::string>();
    std::optional<StorageAddress> answer;
    if (command.contains("url")) {
        // The address is handed on as the script wrote it, with no check of its form or length.
        answer = StorageAddress{command.at("url").get<std::string>(), {}};
    } else if (command.contains("fail")) {
        answer = StorageAddress{{}, "the address request failed (scripted)"};
    } else {
        // Asked about the file the command names. If the embedded storage lacks it, that refusal
        // is an answer too: the request gets the error and the action succeeds. Only having no
        // answer at all stops here.
        answer = AnswerFromEmbedded<StorageAddress>(embedded_.get(), "storage answer", error,
                                                    [&](FileStorage& s) { return s.RequestDownloadAddress(file); });
        if (!answer) return false;
    }
    // Whether a request is waiting shows only now, after the answer is built, so a bad command is
    // reported before a missing request.
    if (!requests_.Give(file, std::move(*answer))) {
        if (error) *error = "storage answer: no address request for \"" + file + "\" is pending";
        return false;
    }
    if (value) *value = true;
    return true;
}

}  // namespace services
