#pragma once
// The build's account and endpoint values for the platform services, read from assets/config/settings.json and
// overridable by a settings.json in the data folder (its keys replace the shipped ones, section by section, key by
// key). Nothing of this lives in code: a value the services need and the file lacks is an error naming the file and
// the key, e.g.
//   assets/config/settings.json: analytics: "file" must be a plain file name, not string "../x"
//
// Sections that later services read are kept whole in `document`, so a new service parses its own section.
//
// The "network" section (the tools' network status: probeAddress, probeMarker, pingTarget, timeServiceHost) is
// optional: a missing or wrong value is left empty, which turns that part off rather than reaching a host nobody
// chose, and is told in one line of `notes` for the log.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/net/NetworkStatusService.h"
#include "services/remote/RemoteLimits.h"
#include "services/remote/RemoteRoot.h"

namespace services {

struct AnalyticsSettings {
    static constexpr uintmax_t kDefaultMaxFileBytes = 4u << 20;

    std::string file;     // a plain file name inside the data folder
    std::string gameKey;  // the game's account key, written into every event
    std::string collector;  // optional: an http(s) address every event is also posted to
    // Optional: past this size the file is moved to "<file>.1", so the events take at most twice this on disk.
    uintmax_t maxFileBytes = kDefaultMaxFileBytes;
};

struct LeaderboardSettings {
    // The game's board names ("levels") to the games service's identifiers.
    std::map<std::string, std::string, std::less<>> boards;
    std::string postAddress;  // optional: an http(s) address every submitted score is also posted to
};

// The "remote" section: where the sponsor codes' database and pictures' storage live, and how long one request may
// take. Optional too: a missing or wrong root is one note and that service answers every request with a failure.
struct RemoteSettings {
    std::optional<RemoteRoot> database;  // "databaseRoot"
    std::optional<RemoteRoot> storage;   // "storageRoot"
    RemoteLimits limits;                 // "waitSeconds" (15 when absent) sets limits.wait
};

struct ServiceSettings {
    static constexpr std::string_view kFileName = "settings.json";
    // Far beyond a settings file; a larger one is a mistake, refused before it is read.
    static constexpr size_t kMaxBytes = 1 << 20;

    nlohmann::json document = nlohmann::json::object();  // the merged file
    AnalyticsSettings analytics;
    LeaderboardSettings leaderboard;
    engine::NetworkStatusSettings network;
    RemoteSettings remote;
    // What was wrong but not fatal, one line each, naming the file and the key; the runtime logs them.
    std::vector<std::string> notes;

    // `shipped` is assets/config/settings.json; `overrides` the data folder's settings.json, which may be absent. A
    // relative file: root is inside the assets folder, the one that holds the shipped file's folder.
    // nullopt with one line in *error when either cannot be read or a value is missing or wrong.
    static std::optional<ServiceSettings> Load(const std::filesystem::path& shipped,
                                               const std::filesystem::path& overrides, std::string* error);
    // The same from texts already read (`overrides` empty: none); `label`s name the sources in messages.
    static std::optional<ServiceSettings> Parse(std::string_view shipped, std::string_view shippedLabel,
                                                std::string_view overrides, std::string_view overridesLabel,
                                                std::string* error, const std::filesystem::path& assetsDir = {});
};

}  // namespace services
