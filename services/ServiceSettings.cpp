#include "services/ServiceSettings.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/json/ParseJson.h"

namespace services {

namespace {

using nlohmann::json;

// A settings file is a few sections of flat values.
constexpr size_t kMaxDepth = 16;

std::string Describe(const json& value) {
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Reads one section's values; the first wrong one fills *error ("analytics.file must be ...").
class SectionReader {
public:
    SectionReader(const json& document, std::string_view section, std::string_view label, std::string* error)
        : section_(section), label_(label), error_(error) {
        const auto it = document.find(section);
        if (it == document.end()) {
            Fail("has no \"" + std::string(section) + "\" section");
        } else if (!it->is_object()) {
            Fail(std::string(section) + " must be an object, not " + Describe(*it));
        } else {
            values_ = &*it;
        }
    }
    bool ok() const { return ok_; }

    bool Text(std::string_view key, std::string& out, bool plainFileName = false) {
        const json* value = Find(key);
        if (!value) return false;
        if (!value->is_string() || value->get_ref<const std::string&>().empty())
            return Fail(Name(key) + " must be a non-empty text, not " + Describe(*value));
        const std::string& text = value->get_ref<const std::string&>();
        if (plainFileName && (text == "." || text == ".." || text.find('/') != std::string::npos ||
                              text.find('\0') != std::string::npos))
            return Fail(Name(key) + " must be a plain file name, not " + Describe(*value));
        out = text;
        return true;
    }

    bool TextMap(std::string_view key, std::map<std::string, std::string, std::less<>>& out) {
        const json* value = Find(key);
        if (!value) return false;
        if (!value->is_object()) return Fail(Name(key) + " must be an object of texts, not " + Describe(*value));
        std::map<std::string, std::string, std::less<>> read;
        for (auto it = value->begin(); it != value->end(); ++it) {
            if (!it->is_string() || it->get_ref<const std::string&>().empty())
                return Fail(Name(key) + "." + it.key() + " must be a non-empty text, not " + Describe(*it));
            read.emplace(it.key(), it->get<std::string>());
        }
        out = std::move(read);
        return true;
    }

private:
    std::string Name(std::string_view key) const { return std::string(section_) + "." + std::string(key); }
    const json* Find(std::string_view key) {
        if (!ok_) return nullptr;
        const auto it = values_->find(key);
        if (it == values_->end()) {
            Fail("has no " + Name(key));
            return nullptr;
        }
        return &*it;
    }
    bool Fail(std::string why) {
        if (ok_ && error_) *error_ = std::string(label_) + ": " + why;
        ok_ = false;
        return false;
    }

    std::string_view section_, label_;
    std::string* error_;
    const json* values_ = nullptr;
    bool ok_ = true;
};

std::optional<json> ParseDocument(std::string_view text, std::string_view label, std::string* error) {
    std::string why;
    std::optional<json> document = engine::ParseJson(text, kMaxDepth, &why);
    if (!document) {
        if (error) *error = std::string(label) + ": " + why;
        return std::nullopt;
    }
    if (!document->is_object()) {
        if (error) *error = std::string(label) + ": must be a JSON object of sections, not " + Describe(*document);
        return std::nullopt;
    }
    return document;
}

// nullopt and *error when the file cannot be read; an absent optional file reads as "".
std::optional<std::string> ReadFile(const std::filesystem::path& file, bool optional, std::string* error) {
    std::error_code code;
    if (optional && !std::filesystem::exists(file, code) && !code) return std::string();
    const auto size = std::filesystem::file_size(file, code);
    if (code) {
        if (error) *error = file.string() + ": cannot be read: " + code.message();
        return std::nullopt;
    }
    if (size > ServiceSettings::kMaxBytes) {
        if (error)
            *error = file.string() + ": is " + std::to_string(size) + " bytes; settings hold at most " +
                     std::to_string(ServiceSettings::kMaxBytes);
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        if (error) *error = file.string() + ": could not be read to its end";
        return std::nullopt;
    }
    return text;
}

}  // namespace

std::optional<ServiceSettings> ServiceSettings::Parse(std::string_view shipped, std::string_view shippedLabel,
                                                      std::string_view overrides, std::string_view overridesLabel,
                                                      std::string* error) {
    std::optional<json> document = ParseDocument(shipped, shippedLabel, error);
    if (!document) return std::nullopt;
    std::string label(shippedLabel);
    if (!overrides.empty()) {
        std::optional<json> patch = ParseDocument(overrides, overridesLabel, error);
        if (!patch) return std::nullopt;
        document->merge_patch(*patch);
        label += " with " + std::string(overridesLabel);
    }

    ServiceSettings settings;
    SectionReader analytics(*document, "analytics", label, error);
    analytics.Text("file", settings.analytics.file, true);
    analytics.Text("gameKey", settings.analytics.gameKey);
    if (!analytics.ok()) return std::nullopt;
    SectionReader leaderboard(*document, "leaderboard", label, error);
    leaderboard.TextMap("boards", settings.leaderboard.boards);
    if (!leaderboard.ok()) return std::nullopt;
    settings.document = std::move(*document);
    return settings;
}

std::optional<ServiceSettings> ServiceSettings::Load(const std::filesystem::path& shipped,
                                                     const std::filesystem::path& overrides, std::string* error) {
    const std::optional<std::string> shippedText = ReadFile(shipped, false, error);
    if (!shippedText) return std::nullopt;
    const std::optional<std::string> overridesText = ReadFile(overrides, true, error);
    if (!overridesText) return std::nullopt;
    return Parse(*shippedText, shipped.string(), *overridesText, overrides.string(), error);
}

}  // namespace services
