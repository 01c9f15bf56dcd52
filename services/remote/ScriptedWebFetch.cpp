/*
 * Holds each web fetch pending until a script's "respond" settles it. Get records the call and
 * files the request under its address with its byte limit; OnAction later finds that entry, builds
 * one answer from a body, a generated picture, a failure reason or the embedded fetch, and hands
 * it over. Everything that can be refused is checked before the hand-over, so a rejected respond
 * leaves the fetch waiting for another.
 */
#include "services/remote/ScriptedWebFetch.h"

#include "services/remote/EmbeddedAnswer.h"
#include "services/remote/PlainPicture.h"

namespace services {

namespace {

// A field rule: "" accepts the value, other text names what was expected. get_ref throws on a
// non-string, so this relies on the field's String type being checked first.
std::string DamageName(const nlohmann::json& value) {
    return PictureDamageNamed(value.get_ref<const std::string&>()) ? std::string() : "truncated, garbage or short";
}

}  // namespace

ScriptedWebFetch::ScriptedWebFetch(std::unique_ptr<WebFetch> embedded) : embedded_(std::move(embedded)) {}
ScriptedWebFetch::~ScriptedWebFetch() = default;

std::unique_ptr<engine::PendingRequest<engine::WebAnswer>> ScriptedWebFetch::Get(const std::string& url,
                                                                                 size_t maxBytes) {
    RecordCall({{"call", "get"}, {"url", url}});
    return fetches_.Start(url, maxBytes);
}

bool ScriptedWebFetch::OnAction(std::string_view action, const nlohmann::json& command, nlohmann::json* value,
                                std::string* error) {
    if (action != "respond") return ScriptedService::OnAction(action, command, value, error);
    static constexpr engine::JsonField kFields[] = {
        {.name = "do"}, {.name = "name"}, {.name = "action"},
        {.name = "url", .type = engine::JsonType::String},
        {.name = "status", .type = engine::JsonType::Integer, .min = 100, .max = 999},
        {.name = "body", .type = engine::JsonType::String},
        {.name = "image", .type = engine::JsonType::Array},
        {.name = "damage", .type = engine::JsonType::String, .rule = DamageName},
        {.name = "fail", .type = engine::JsonType::String, .nonEmpty = true},
        {.name = "embedded", .type = engine::JsonType::Boolean}};
    if (!ReadAnswerKind(command, kFields, "http respond", {"body", "image", "fail", "embedded"}, error)) return false;
    if (command.contains("damage") && !command.contains("image")) {
        if (error) *error = "http respond: damage is given with an image";
        return false;
    }
    // Without an address the answer goes to the oldest pending fetch (local addresses differ by machine).
    const std::optional<std::string> oldest = fetches_.OldestKey();
    const std::string url = command.contains("url") ? command.at("url").get<std::string>() : oldest.value_or("");
    // The limit given to Get; having none also means that nothing waits under this address.
    const std::optional<size_t> bound = fetches_.PendingBound(url);
    if (!bound) {
        if (error) *error = command.contains("url") ? "http respond: no fetch of \"" + url + "\" is pending"
                                                    : "http respond: no fetch is pending";
        return false;
    }
    const int status = command.value("status", 200);
    std::optional<engine::WebAnswer> answer;
    if (command.contains("body")) {
        answer = engine::WebAnswer::Reply(status, command.at("body").get<std::string>());
    } else if (command.contains("image")) {
        const nlohmann::json& size = command.at("image");
        // The order matters: the length is checked before indexing, the types before reading, and
        // the range in 64 bits before narrowing to int, so 5000000000 is refused, not wrapped.
        // [4096, 4096] passes and yields just the 33 bytes of signature and header.
        if (size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer() || size[0].get<int64_t>() < 1 ||
            size[1].get<int64_t>() < 1 || size[0].get<int64_t>() > 1000000 || size[1].get<int64_t>() > 1000000) {
            if (error) *error = "http respond: image must be [width, height], each from 1 to 1000000";
            return false;
        }
        // The dereference holds because DamageName let through only names that PictureDamageNamed
        // knows.
        const PictureDamage damage =
            command.contains("damage") ? *PictureDamageNamed(command.at("damage").get_ref<const std::string&>())
                                       : PictureDamage::None;
        answer = engine::WebAnswer::Reply(status, PlainPicture(size[0].get<int>(), size[1].get<int>(), damage));
    } else if (command.contains("fail")) {
        answer = engine::WebAnswer::Failure(command.at("fail").get<std::string>());
    } else {
        // The embedded fetch gets the waiting fetch's own limit and must have its answer at the
        // first Poll; otherwise the respond fails.
        answer = AnswerFromEmbedded<engine::WebAnswer>(embedded_.get(), "http respond", error,
                                                       [&](WebFetch& fetch) { return fetch.Get(url, *bound); });
        if (!answer) return false;
    }
    // Covers bodies, pictures and embedded answers alike; a failure keeps its own reason. With a
    // limit of 10, 10 bytes pass and 11 become a failure, yet the respond itself still succeeds.
    if (answer->error.empty() && answer->body.size() > *bound)
        answer = engine::WebAnswer::Failure("the answer is larger than " + std::to_string(*bound) + " bytes");
    fetches_.Give(url, std::move(*answer));
    if (value) *value = true;
    return true;
}

}  // namespace services
