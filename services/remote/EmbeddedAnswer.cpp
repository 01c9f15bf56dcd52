/*
 * Checks a script's command in two steps, the fields against their table and then the number of
 * answer kinds given, and reports the first problem after the label.
 */
#include "services/remote/EmbeddedAnswer.h"

namespace services {

bool ReadAnswerKind(const nlohmann::json& command, std::span<const engine::JsonField> fields, std::string_view label,
                    std::initializer_list<std::string_view> kinds, std::string* error) {
    std::string problem = engine::CheckJsonFields(command, fields);
    if (problem.empty()) {
        // Presence is counted, not the value: a command with both "keys" and "fail" counts 2, one
        // with neither counts 0, and both are refused with the list of kinds.
        int given = 0;
        std::string names;
        for (std::string_view kind : kinds) {
            given += command.contains(std::string(kind)) ? 1 : 0;
            names += (names.empty() ? "" : ", ") + std::string(kind);
        }
        if (given != 1) problem = "give exactly one of " + names;
    }
    if (problem.empty()) return true;
    if (error) *error = std::string(label) + ": " + problem;
    return false;
}

}  // namespace services
