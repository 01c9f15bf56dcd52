#pragma once
// What the remote doubles share: reading which one answer a script gives (exactly one of the action's answer
// fields), and answering from an embedded service, one that serves local files and so answers at once.
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/json/JsonFields.h"

namespace services {

// The fields fit and exactly one of `kinds` is given; otherwise false with one line in *error.
bool ReadAnswerKind(const nlohmann::json& command, std::span<const engine::JsonField> fields, std::string_view label,
                    std::initializer_list<std::string_view> kinds, std::string* error);

template <class Answer, class Service, class Ask>
std::optional<Answer> AnswerFromEmbedded(Service* embedded, std::string_view label, std::string* error, Ask ask) {
    if (embedded)
        if (auto request = ask(*embedded))
            if (std::optional<Answer> answer = request->Poll()) return answer;
    if (error) *error = std::string(label) + ": there is no embedded data to answer from";
    return std::nullopt;
}

}  // namespace services
