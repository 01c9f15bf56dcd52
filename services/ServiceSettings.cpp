/*
 * Turns the shipped settings text and an optional override text into one ServiceSettings. Load
 * reads both files and passes their texts to Parse, which merges the overrides into the shipped
 * document, checks the result and copies the values out. A problem in the analytics or leaderboard
 * section ends the parse with an error, while one in the network or remote section only adds a
 * note and leaves that value at its default. The checks must come before the copying, which relies
 * on the required keys being there with the right types.
 */
#include "services/ServiceSettings.h"

#include <span>
#include <system_error>

#include "engine/json/BoundedFile.h"
#include "engine/json/JsonDescribe.h"
#include "engine/json/JsonFields.h"
#include "engine/json/ParseJson.h"
#include "services/remote/RemoteRoot.h"

namespace services {

namespace {

using engine::JsonField;
using engine::JsonType;
using nlohmann::json;

// A settings file is a few sections of flat values.
constexpr size_t kMaxDepth = 16;

// A rule returns "" for a good value and otherwise the words for what was expected, which the
// message is built around. get_ref throws on anything but a string, so the type has to be settled
// before a rule runs.
std::string PlainFileName(const json& value) {
    return IsPlainFileName(value.get_ref<const std::string&>()) ? std::string() : "a plain file name";
}

// Declared ahead of its body because the tables below store its address.
std::string HttpAddress(const json& value);

// The sections this file reads; the others are kept for the services that read them.
constexpr JsonField kSections[] = {
    {.name = "analytics", .type = JsonType::Object, .required = true},
    {.name = "leaderboard", .type = JsonType::Object, .required = true},
};
// Only the first two keys are required; Parse fills in an empty collector and the default size
// when the others are absent.
constexpr JsonField kAnalytics[] = {
    {.name = "file", .type = JsonType::String, .required = true, .nonEmpty = true, .rule = PlainFileName},
    {.name = "gameKey", .type = JsonType::String, .required = true, .nonEmpty = true},
    {.name = "collector", .type = JsonType::String, .rule = HttpAddress},
    // From a few events to a gigabyte.
    {.name = "maxFileBytes", .type = JsonType::Integer, .min = 4096, .max = 1 << 30},
};
// The table can only say that boards is an object, since its keys are free names; Parse checks the
// entries one by one.
constexpr JsonField kLeaderboard[] = {
    {.name = "boards", .type = JsonType::Object, .required = true, .expected = "an object of board identifiers"},
    {.name = "postAddress", .type = JsonType::String, .rule = HttpAddress},
};

std::string HttpAddress(const json& value) {
    const std::string& text = value.get_ref<const std::string&>();
    const bool http = text.starts_with("http://") || text.starts_with("https://");
    return http && text.find_first_of(" \t\r\n") == std::string::npos ? std::string() : "an http or https address";
}

// A host name or address, with an optional port: no scheme, path or space.
std::string HostName(const json& value) {
    const std::string& text = value.get_ref<const std::string&>();
    return text.find_first_of("/ \t\r\n@?#") == std::string::npos ? std::string() : "a host name (host or host:port)";
}

// Ties a key's check to the member that receives its value, so ReadNetwork can treat all keys in
// one loop and a new key needs just one more row.
struct NetworkKey {
    JsonField field;
    std::string engine::NetworkStatusSettings::*value;
};

const NetworkKey kNetwork[] = {
    {{.name = "probeAddress", .type = JsonType::String, .required = true, .nonEmpty = true, .rule = HttpAddress},
     &engine::NetworkStatusSettings::probeAddress},
    {{.name = "probeMarker", .type = JsonType::String, .required = true, .nonEmpty = true},
     &engine::NetworkStatusSettings::probeMarker},
    {{.name = "pingTarget", .type = JsonType::String, .required = true, .nonEmpty = true, .rule = HostName},
     &engine::NetworkStatusSettings::pingTarget},
    {{.name = "timeServiceHost", .type = JsonType::String, .required = true, .nonEmpty = true, .rule = HostName},
     &engine::NetworkStatusSettings::timeServiceHost},
};

// An optional section when it is an object; otherwise null, and one note saying what is off without it.
const json* OptionalSection(const json& document, std::string_view name, std::string_view expected,
                            std::string_view consequence, const std::string& label, std::vector<std::string>& notes) {
    const auto section = document.find(std::string(name));
    // The pointer leads into the caller's document and is good only while that document is neither
    // changed nor moved.
    if (section != document.end() && section->is_object()) return &*section;
    // With the label "settings.json" and no network section this gives "settings.json: network:
    // missing; the network status has no probe, ping or time service".
    notes.push_back(label + ": " + std::string(name) + ": " +
                    (section == document.end() ? std::string("missing") : engine::MustBe(expected, *section)) + "; " +
                    std::string(consequence));
    return nullptr;
}

// Each good value of the optional network section; one note per missing or wrong one.
engine::NetworkStatusSettings ReadNetwork(const json& document, const std::string& label,
                                          std::vector<std::string>& notes) {
    engine::NetworkStatusSettings network;
    const json* section = OptionalSection(document, "network", "an object of addresses",
                                          "the network status has no probe, ping or time service", label, notes);
    if (!section) return network;
    // Each key is judged alone: a wrong pingTarget leaves the other three in use.
    for (const NetworkKey& key : kNetwork) {
        const auto found = section->find(std::string(key.field.name));
        const std::string problem = found == section->end() ? engine::MissingFieldProblem(key.field.name)
                                                            : engine::CheckJsonValue(key.field, *found);
        if (problem.empty())
            network.*key.value = found->get<std::string>();
        else
            notes.push_back(label + ": network: " + problem + "; that part of the network status is off");
    }
    return network;
}

// The optional remote section; one note per missing or wrong value.
RemoteSettings ReadRemote(const json& document, const std::string& label, const std::filesystem::path& assetsDir,
                          std::vector<std::string>& notes) {
    RemoteSettings remote;
    const json* section =
        OptionalSection(document, "remote", "an object of roots", "sponsor codes cannot be checked", label, notes);
    if (!section) return remote;
    constexpr std::pair<std::string_view, std::optional<RemoteRoot> RemoteSettings::*> kRoots[] = {
        {"databaseRoot", &RemoteSettings::database}, {"storageRoot", &RemoteSettings::storage}};
    // The two roots are independent, so one can be set while the other stays nullopt with its own
    // note.
    for (const auto& [name, root] : kRoots) {
        const auto found = section->find(std::string(name));
        std::string problem = found == section->end() ? engine::MissingFieldProblem(name)
                                                      : engine::CheckJsonValue({.name = name, .type = JsonType::String}, *found);
        if (problem.empty()) {
            std::string why;
            // Parse needs a string, hence the type check first. A root it refuses leaves the
            // member nullopt, and the reason joins the same note path as a missing or mistyped
            // value.
            remote.*root = RemoteRoot::Parse(found->get_ref<const std::string&>(), assetsDir, &why);
            if (!(remote.*root)) problem = "\"" + std::string(name) + "\" " + why + ", not " + engine::Describe(*found);
        }
        if (!problem.empty()) notes.push_back(label + ": remote: " + problem + "; sponsor codes cannot be checked");
    }
    // An absent wait is normal and gets no note; the default in RemoteLimits then stands.
    if (const auto wait = section->find("waitSeconds"); wait != section->end()) {
        const std::string problem =
            engine::CheckJsonValue({.name = "waitSeconds", .type = JsonType::Number, .min = 1, .max = 120}, *wait);
        // The range check bounds the cast to 1000 to 120000 milliseconds. Fractions count: 2.5
        // becomes 2500, and anything below a millisecond is cut off.
        if (problem.empty())
            remote.limits.wait = std::chrono::milliseconds(static_cast<int64_t>(wait->get<double>() * 1000));
        else
            notes.push_back(label + ": remote: " + problem + "; the wait stays 15 seconds");
    }
    return remote;
}

// "" when the section's values fit; otherwise the problem, put after the section's name.
std::string CheckSection(const json& document, std::string_view section, std::span<const JsonField> fields) {
    // at() throws when the section is absent, so Parse runs the kSections check before calling
    // this.
    std::string problem = engine::CheckJsonFields(document.at(std::string(section)), fields, engine::OtherKeys::Allow);
    return problem.empty() ? problem : std::string(section) + ": " + problem;
}

std::optional<json> ParseDocument(std::string_view text, std::string_view label, std::string* error) {
    std::string why;
    std::optional<json> document = engine::ParseJson(text, kMaxDepth, &why);
    if (!document) {
        if (error) *error = std::string(label) + ": " + why;
        return std::nullopt;
    }
    // The merge depends on this too: a merge patch that is not an object, such as a list, would
    // replace the whole shipped document instead of adding to it.
    if (!document->is_object()) {
        if (error) *error = std::string(label) + ": " + engine::MustBe("a JSON object of sections", *document);
        return std::nullopt;
    }
    return document;
}

// nullopt and *error when the file cannot be read or holds nothing (an emptied file is a mistake to tell, never "no
// settings"); an absent optional file reads as "".
std::optional<std::string> ReadFile(const std::filesystem::path& file, bool optional, std::string* error) {
    std::error_code code;
    // Only a certain "not there" counts as absent. If the lookup itself fails, code is set and the
    // read below goes ahead, so the trouble is reported rather than taken for no overrides.
    if (optional && !std::filesystem::exists(file, code) && !code) return std::string();
    std::string why;
    std::optional<std::string> text = engine::ReadBoundedFile(file, ServiceSettings::kMaxBytes, &why);
    // Parse takes an empty override text to mean no file, so an existing but empty file has to be
    // turned into an error here.
    if (text && text->empty()) {
        text.reset();
        why = "is empty";
    }
    if (!text && error) *error = file.string() + ": " + why;
    return text;
}

}  // namespace

std::optional<ServiceSettings> ServiceSettings::Parse(std::string_view shipped, std::string_view shippedLabel,
                                                      std::string_view overrides, std::string_view overridesLabel,
                                                      std::string* error, const std::filesystem::path& assetsDir) {
    // Each text is parsed under its own label, so a syntax error names the one file that holds it.
    std::optional<json> document = ParseDocument(shipped, shippedLabel, error);
    if (!document) return std::nullopt;
    std::string label(shippedLabel);
    if (!overrides.empty()) {
        std::optional<json> patch = ParseDocument(overrides, overridesLabel, error);
        if (!patch) return std::nullopt;
        // Objects merge key by key, and any other value is replaced whole. Shipped {"analytics":
        // {"file": "a", "gameKey": "k"}} with {"analytics": {"gameKey": "t"}} keeps file "a" and
        // takes gameKey "t"; a null removes the key.
        document->merge_patch(*patch);
        // After the merge a value may come from either text, so later messages name both.
        label += " with " + std::string(overridesLabel);
    }

    // The first problem found is the one reported; each later check is skipped once problem is
    // set.
    std::string problem = engine::CheckJsonFields(*document, kSections, engine::OtherKeys::Allow);
    if (problem.empty()) problem = CheckSection(*document, "analytics", kAnalytics);
    if (problem.empty()) problem = CheckSection(*document, "leaderboard", kLeaderboard);
    auto fail = [&](const std::string& why) {
        if (error) *error = label + ": " + why;
        return std::nullopt;
    };
    if (!problem.empty()) return fail(problem);
    // A reference into document, used again further down, so document must stay in place until the
    // boards are copied.
    const json& boards = document->at("leaderboard").at("boards");
    for (auto it = boards.begin(); it != boards.end(); ++it) {
        problem = engine::CheckJsonValue({.name = it.key(), .type = JsonType::String, .nonEmpty = true}, *it);
        if (!problem.empty()) return fail("leaderboard.boards: " + problem);
    }

    ServiceSettings settings;
    // operator[] on a const object has undefined behaviour for a missing key; the section check
    // above guarantees both keys read that way. The optional ones go through value() with a
    // default.
    const json& analytics = document->at("analytics");
    settings.analytics.file = analytics["file"].get<std::string>();
    settings.analytics.gameKey = analytics["gameKey"].get<std::string>();
    settings.analytics.collector = analytics.value("collector", std::string());
    settings.analytics.maxFileBytes = analytics.value("maxFileBytes", AnalyticsSettings::kDefaultMaxFileBytes);
    settings.leaderboard.postAddress = document->at("leaderboard").value("postAddress", std::string());
    for (auto it = boards.begin(); it != boards.end(); ++it) settings.leaderboard.boards.emplace(it.key(), *it);
    settings.network = ReadNetwork(*document, label, settings.notes);
    settings.remote = ReadRemote(*document, label, assetsDir, settings.notes);
    // Moved last, because analytics and boards refer into the document and both readers above
    // still need it.
    settings.document = std::move(*document);
    return settings;
}

std::optional<ServiceSettings> ServiceSettings::Load(const std::filesystem::path& shipped,
                                                     const std::filesystem::path& overrides, std::string* error) {
    const std::optional<std::string> shippedText = ReadFile(shipped, false, error);
    if (!shippedText) return std::nullopt;
    const std::optional<std::string> overridesText = ReadFile(overrides, true, error);
    if (!overridesText) return std::nullopt;
    // Going up twice from assets/config/settings.json gives assets, the folder that relative file
    // roots are resolved in.
    return Parse(*shippedText, shipped.string(), *overridesText, overrides.string(), error,
                 shipped.parent_path().parent_path());
}

}  // namespace services
