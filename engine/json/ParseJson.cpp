#include "engine/json/ParseJson.h"

#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "engine/json/JsonDescribe.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// Builds the value from parser events, refusing to open a container past the depth limit. Containers are tracked
// on an explicit stack, so nothing here recurses however deep the text goes. Only the innermost open container ever
// grows, so the pointers kept to it and its ancestors stay valid (for ordered objects too).
template <class json>
class DepthLimitedBuilder final : public nlohmann::json_sax<json> {
public:
    using typename nlohmann::json_sax<json>::number_integer_t;
    using typename nlohmann::json_sax<json>::number_unsigned_t;
    using typename nlohmann::json_sax<json>::number_float_t;
    using typename nlohmann::json_sax<json>::string_t;
    using typename nlohmann::json_sax<json>::binary_t;

    DepthLimitedBuilder(json& root, size_t maxDepth) : root_(root), maxDepth_(maxDepth) {}

    bool null() override { return Put(json(nullptr)) != nullptr; }
    bool boolean(bool value) override { return Put(json(value)) != nullptr; }
    bool number_integer(number_integer_t value) override { return Put(json(value)) != nullptr; }
    bool number_unsigned(number_unsigned_t value) override { return Put(json(value)) != nullptr; }
    bool number_float(number_float_t value, const string_t&) override { return Put(json(value)) != nullptr; }
    bool string(string_t& value) override { return Put(json(std::move(value))) != nullptr; }
    bool binary(binary_t&) override { return false; }  // JSON text has no binary values

    bool start_object(std::size_t) override {
        if constexpr (kOrdered) orderedKeys_.emplace_back();
        return Open(json::object());
    }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool key(string_t& name) override {
        // A key given twice would leave one of its values unread, whichever a reader keeps: the text is refused.
        // The slot is filled by the next value, before any other key is added.
        auto& members = stack_.back()->template get_ref<typename json::object_t&>();
        if constexpr (kOrdered) {
            // An ordered object looks its keys up one by one, which would make a long one cost the square of its
            // length: the set of its keys answers instead, and the member goes on the end.
            if (!orderedKeys_.back().insert(name).second) return Repeated(name);
            auto& list = static_cast<typename json::object_t::Container&>(members);
            list.emplace_back(std::move(name), nullptr);
            slot_ = &list.back().second;
        } else {
            const auto [at, added] = members.try_emplace(std::move(name), nullptr);  // a key already there is not moved
            if (!added) return Repeated(name);
            slot_ = &at->second;
        }
        return true;
    }
    bool end_object() override {
        if constexpr (kOrdered) orderedKeys_.pop_back();
        return Close();
    }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
        error_ = "invalid JSON at byte " + std::to_string(position) + ": " + Explain(ex.what());
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    const std::string& error() const { return error_; }

private:
    static constexpr bool kOrdered = std::is_same_v<json, nlohmann::ordered_json>;

    bool Repeated(const string_t& name) {
        error_ = "invalid JSON: the key " + QuoteText(name) + " comes twice in one object";
        return false;
    }

    json* Put(json&& value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        json& parent = *stack_.back();
        if (parent.is_array()) {
            auto& items = parent.template get_ref<typename json::array_t&>();
            items.push_back(std::move(value));
            return &items.back();
        }
        *slot_ = std::move(value);
        return slot_;
    }
    bool Open(json&& container) {
        if (stack_.size() >= maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        stack_.push_back(Put(std::move(container)));
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }

    // nlohmann's text without its exception tag and line/column (we give the byte), and without a long or binary
    // "last read" token, so the result is one short printable line.
    static std::string Explain(std::string text) {
        if (text.rfind("[json.exception.", 0) == 0) {
            const size_t tagEnd = text.find("] ");
            if (tagEnd != std::string::npos) text.erase(0, tagEnd + 2);
        }
        if (text.rfind("parse error at line ", 0) == 0) {
            const size_t colon = text.find(": ");
            if (colon != std::string::npos) text.erase(0, colon + 2);
        }
        constexpr std::string_view kLastRead = "; last read: '";
        if (const size_t start = text.find(kLastRead); start != std::string::npos) {
            size_t end = text.find("'; expected", start + kLastRead.size());
            end = end == std::string::npos ? text.size() : end + 1;
            const std::string token = text.substr(start + kLastRead.size(), end - 1 - start - kLastRead.size());
            bool printable = token.size() <= 32;
            for (const unsigned char c : token) printable = printable && c >= 0x20 && c < 0x7f;
            if (!printable) text.erase(start, end - start);
        }
        return ShortenText(Printable(text), 200);
    }

    // Control characters and ill-formed UTF-8 as '?', so the message is one line of well-formed text.
    static std::string Printable(std::string_view text) {
        std::string out;
        out.reserve(text.size());
        for (size_t at = 0; at < text.size();) {
            const utf8::Sequence s = utf8::Read(text, at);
            const bool control = s.valid && (s.codePoint < 0x20 || s.codePoint == 0x7f);
            if (s.valid && !control) out.append(text.substr(at, s.length));
            else out += '?';
            at += s.length;
        }
        return out;
    }

    json& root_;
    size_t maxDepth_;
    std::vector<json*> stack_;
    std::vector<std::unordered_set<std::string>> orderedKeys_;  // of each open object, when ordered
    json* slot_ = nullptr;
    bool tooDeep_ = false;
    std::string error_;
};

template <class json>
std::optional<json> Parse(std::string_view text, size_t maxDepth, std::string* error) {
    // nlohmann takes a NUL byte for the end of the text and would accept whatever follows it; JSON text never holds
    // one (inside a string it is written \u0000), so it is refused wherever it stands.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        if (error) *error = "invalid JSON at byte " + std::to_string(nul + 1) + ": a NUL byte";
        return std::nullopt;
    }
    json root;
    DepthLimitedBuilder<json> builder(root, maxDepth);
    const bool ok = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, /*strict=*/true);
    if (ok) return root;
    if (error) {
        *error = builder.tooDeep() ? "invalid JSON: nesting deeper than " + std::to_string(maxDepth) + " levels"
                                   : builder.error();
        if (error->empty()) *error = "invalid JSON";
    }
    return std::nullopt;
}

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, size_t maxDepth, std::string* error) {
    return Parse<nlohmann::json>(text, maxDepth, error);
}

std::optional<nlohmann::ordered_json> ParseOrderedJson(std::string_view text, size_t maxDepth, std::string* error) {
    return Parse<nlohmann::ordered_json>(text, maxDepth, error);
}

}  // namespace engine
