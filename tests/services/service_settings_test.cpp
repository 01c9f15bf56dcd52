/*
 * Checks how two JSON texts, the shipped settings and the overrides from the data folder, become
 * one set of typed service settings. Two outcomes are kept apart: a bad analytics or leaderboard
 * value refuses the settings with an error, while a bad network or remote value still gives a
 * result, with a line in its notes. Tests on inline text go through the local Parse helper, or
 * straight to ServiceSettings::Parse where an assets folder matters. The fixture's tests go
 * through Load with real paths, where a file's absence, size and emptiness count.
 */
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/ServiceSettings.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TempFolder.h"

namespace services {
namespace {

using ::testing::HasSubstr;

// Valid, but without network and remote sections, so it parses and still leaves notes. Tests that
// need empty notes start from kNetwork instead.
constexpr std::string_view kGood = R"({
  "analytics": {"file": "events.jsonl", "gameKey": "key-1"},
  "leaderboard": {"boards": {"levels": "board.levels"}},
  "ads": {"banner": "unit-1"}
})";

// Fixes the two source names that the expected messages quote. Empty overrides here mean that
// there are none, whereas Load refuses an override file that exists but is empty.
std::optional<ServiceSettings> Parse(std::string_view shipped, std::string_view overrides, std::string* error) {
    return ServiceSettings::Parse(shipped, "shipped.json", overrides, "data/settings.json", error);
}

TEST(ServiceSettings, ReadsTheAccountValuesAndKeepsTheRestForLaterServices) {
    std::string error;
    const auto settings = Parse(kGood, "", &error);
    // The result is an optional: ASSERT leaves the test on failure, so the lines below never
    // dereference an empty one, and the parser's own reason is printed.
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->analytics.file, "events.jsonl");
    EXPECT_EQ(settings->analytics.gameKey, "key-1");
    EXPECT_EQ(settings->leaderboard.boards.at("levels"), "board.levels");
    // No typed field is checked for "ads"; it is reached through the merged JSON document, which
    // has to keep such sections.
    EXPECT_EQ(settings->document["ads"]["banner"], "unit-1");
}

TEST(ServiceSettings, TheAnalyticsFileIsBoundedByDefaultOrAsTheSettingsSay) {
    std::string error;
    const auto fallback = Parse(kGood, "", &error);
    ASSERT_TRUE(fallback) << error;
    // The shipped text gives no bound, so the default applies: 4 << 20 is 4194304 bytes.
    EXPECT_EQ(fallback->analytics.maxFileBytes, 4u << 20);
    const auto small = Parse(kGood, R"({"analytics": {"maxFileBytes": 65536}})", &error);
    ASSERT_TRUE(small) << error;
    EXPECT_EQ(small->analytics.maxFileBytes, 65536u);
    // One value is a number below the lower bound of 4096, the other is text; both get the same
    // message, which states the whole range.
    for (const std::string_view wrong : {R"({"analytics": {"maxFileBytes": 10}})", R"({"analytics": {"maxFileBytes": "4 MB"}})"}) {
        EXPECT_FALSE(Parse(kGood, wrong, &error)) << wrong;
        EXPECT_THAT(error, HasSubstr("analytics: \"maxFileBytes\" must be a whole number from 4096 to 1073741824"));
    }
}

// The merge goes inside sections: an override with only "gameKey" changes that key and does not
// replace the whole "analytics" object, so "file" survives.
TEST(ServiceSettings, TheDataFolderFileReplacesKeysOneByOne) {
    std::string error;
    const auto settings = Parse(kGood, R"({"analytics": {"gameKey": "mine"}})", &error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->analytics.gameKey, "mine");
    EXPECT_EQ(settings->analytics.file, "events.jsonl");  // not given again, still there
    EXPECT_EQ(settings->leaderboard.boards.size(), 1u);
}

// The overrides are merged before the values are checked, so a null override takes the shipped
// value away: "gameKey": null is reported as missing, not as a wrong type. Text that does not
// parse is blamed on its own source, "shipped.json" or "data/settings.json".
TEST(ServiceSettings, AMissingOrWrongValueIsOneLineNamingTheFileAndTheKey) {
    const struct {
        std::string_view shipped, overrides, message;
    } cases[] = {
        {"{", "", "shipped.json: "},
        {"[1]", "", "shipped.json: must be a JSON object of sections"},
        {R"({"leaderboard": {"boards": {}}})", "", "shipped.json: missing \"analytics\""},
        {kGood, R"({"analytics": 3})", "analytics\" must be an object, not integer 3"},
        {kGood, R"({"analytics": {"file": "../../etc/passwd"}})", "analytics: \"file\" must be a plain file name, not string \"../../etc/passwd\""},
        {kGood, R"({"analytics": {"file": "logs\\events.jsonl"}})", "analytics: \"file\" must be a plain file name"},
        {kGood, R"({"analytics": {"file": ""}})", "analytics: \"file\" must be a non-empty string, not string \"\""},
        {kGood, R"({"analytics": {"gameKey": null}})", "analytics: missing \"gameKey\""},
        {kGood, R"({"leaderboard": {"boards": {"levels": 5}}})", "leaderboard.boards: \"levels\" must be a non-empty string, not integer 5"},
        {kGood, R"({"analytics": {"collector": "ftp://x"}})", "analytics: \"collector\" must be an http or https address"},
        {kGood, R"({"leaderboard": {"postAddress": "x y"}})", "leaderboard: \"postAddress\" must be an http or https"},
        {kGood, "nonsense", "data/settings.json: "},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.shipped, c.overrides, &error)) << c.overrides;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.shipped << " + " << c.overrides;
        // A parser's message could span lines; the error has to stay on one.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// Parses with no notes, so a single note after an override comes from that override. The trailing
// '/' of "databaseRoot" and the relative path of "storageRoot" are there for the test of the
// remote roots.
constexpr std::string_view kNetwork = R"({
  "analytics": {"file": "events.jsonl", "gameKey": "key-1"},
  "leaderboard": {"boards": {}},
  "network": {"probeAddress": "https://example.org/", "probeMarker": "<html", "pingTarget": "example.org",
              "timeServiceHost": "127.0.0.1:8080"},
  "remote": {"databaseRoot": "https://db.example.org/", "storageRoot": "file:sponsors/storage"}
})";

TEST(ServiceSettings, ReadsTheNetworkAddresses) {
    std::string error;
    const auto settings = Parse(kNetwork, "", &error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->network.probeAddress, "https://example.org/");
    EXPECT_EQ(settings->network.probeMarker, "<html");
    EXPECT_EQ(settings->network.pingTarget, "example.org");
    EXPECT_EQ(settings->network.timeServiceHost, "127.0.0.1:8080");
    EXPECT_TRUE(settings->notes.empty());
}

TEST(ServiceSettings, AMissingOrWrongNetworkValueTurnsItsPartOffWithOneNote) {
    // The member pointer names the field that the bad override must leave empty, so one loop can
    // check four different fields.
    const struct {
        std::string_view overrides, note;
        std::string engine::NetworkStatusSettings::*off;
    } cases[] = {
        {R"({"network": {"probeAddress": "ftp://example.org"}})",
         "network: \"probeAddress\" must be an http or https address, not string \"ftp://example.org\"",
         &engine::NetworkStatusSettings::probeAddress},
        {R"({"network": {"probeMarker": ""}})", "network: \"probeMarker\" must be a non-empty string",
         &engine::NetworkStatusSettings::probeMarker},
        {R"({"network": {"pingTarget": "example.org/ping"}})", "\"pingTarget\" must be a host name",
         &engine::NetworkStatusSettings::pingTarget},
        {R"({"network": {"timeServiceHost": null}})", "network: missing \"timeServiceHost\"; that part",
         &engine::NetworkStatusSettings::timeServiceHost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overrides);
        std::string error;
        const auto settings = Parse(kNetwork, c.overrides, &error);
        ASSERT_TRUE(settings) << error;  // the game starts; only that part is off
        ASSERT_EQ(settings->notes.size(), 1u);
        EXPECT_THAT(settings->notes[0], HasSubstr(c.note));
        EXPECT_THAT(settings->notes[0], HasSubstr("shipped.json with data/settings.json: "));
        EXPECT_EQ((settings->network.*c.off), "");
        // Each empty() adds 0 or 1, so a sum of 1 means that only the spoiled address was cleared
        // and the other three kept their shipped values.
        EXPECT_EQ(settings->network.probeAddress.empty() + settings->network.probeMarker.empty() +
                      settings->network.pingTarget.empty() + settings->network.timeServiceHost.empty(),
                  1);
    }
    std::string error;
    const auto without = Parse(kGood, "", &error);
    ASSERT_TRUE(without) << error;
    // Contains, not a count of one: this text lacks the remote section too, which earns a note of
    // its own. With no overrides the note names "shipped.json" alone, not both sources.
    EXPECT_THAT(without->notes,
                ::testing::Contains(HasSubstr("shipped.json: network: missing; the network status has no probe")));
    EXPECT_EQ(without->network.probeAddress, "");
}

// GoogleTest builds a new fixture for each test, so no test sees a settings.json that another one
// wrote.
class ServiceSettingsFiles : public ::testing::Test {
protected:
    const engine::TempFolder dir_ = ::test::NewTempFolder("kalimor-services-");
};

TEST_F(ServiceSettingsFiles, TheShippedFileIsValidAndAnAbsentOverrideIsNoError) {
    std::string error;
    // Nothing writes settings.json in this folder, so the override is absent. The shipped file is
    // the real one: an edit that drops its "levels" board or causes a note fails here.
    const auto settings = ServiceSettings::Load(::test::ShippedAssets() / "config" / "settings.json",
                                                dir_ / "settings.json", &error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->leaderboard.boards.count("levels"), 1u);
    EXPECT_TRUE(settings->notes.empty());
    EXPECT_FALSE(settings->network.probeAddress.empty());
}

TEST_F(ServiceSettingsFiles, AnUnreadableFileIsRefused) {
    std::string error;
    // The shipped file is required, unlike the override, so its absence is an error.
    EXPECT_FALSE(ServiceSettings::Load(dir_ / "absent.json", {}, &error));
    EXPECT_THAT(error, HasSubstr("absent.json: cannot be read"));
    // One byte over the limit, 1048576 + 1 = 1048577, as the message says. The temporary stream
    // closes at the end of the statement, so the file is complete before Load reads it.
    std::ofstream(dir_ / "huge.json") << std::string(ServiceSettings::kMaxBytes + 1, ' ');
    EXPECT_FALSE(ServiceSettings::Load(dir_ / "huge.json", {}, &error));
    EXPECT_THAT(error, HasSubstr("huge.json: is 1048577 bytes, larger than 1048576 bytes"));
}

TEST_F(ServiceSettingsFiles, AnEmptiedOrDamagedOverrideIsRefusedWithOneLineNamingIt) {
    using namespace std::string_view_literals;
    const std::filesystem::path shipped = ::test::ShippedAssets() / "config" / "settings.json";
    // The sv suffix keeps the literal's full length; a plain literal would end at the NUL and
    // leave a valid object. That object, {"analytics":{}}, takes 16 bytes, so the NUL is byte 17,
    // counted from one.
    const std::pair<std::string_view, std::string_view> cases[] = {
        // An emptied file is not "no settings": the player meant something by it.
        {""sv, ": is empty"},
        // Whatever came after a NUL would otherwise pass unread.
        {"{\"analytics\":{}}\0{\"analytics\":{\"file\":\"../x\"}}"sv, ": invalid JSON at byte 17: a NUL byte"},
        // Which of the two a reader keeps is anybody's guess.
        {R"({"analytics": {"gameKey": "a", "gameKey": "b"}})"sv,
         ": invalid JSON: the key \"gameKey\" comes twice in one object"},
    };
    for (const auto& [text, message] : cases) {
        // Truncating drops the previous case's text, and binary mode writes the bytes unchanged.
        std::ofstream(dir_ / "settings.json", std::ios::binary | std::ios::trunc) << text;
        std::string error;
        EXPECT_FALSE(ServiceSettings::Load(shipped, dir_ / "settings.json", &error)) << message;
        EXPECT_EQ(error, (dir_ / "settings.json").string() + std::string(message));
    }
}

TEST(ServiceSettings, ReadsTheRemoteRootsAndTheWaitBound) {
    std::string error;
    // Called directly because the helper does not pass the last argument, the folder that a
    // relative "file:" root is resolved against: "file:sponsors/storage" becomes
    // /opt/game/assets/sponsors/storage.
    const auto settings = ServiceSettings::Parse(kNetwork, "shipped.json", R"({"remote": {"waitSeconds": 2.5}})",
                                                 "data/settings.json", &error, "/opt/game/assets");
    ASSERT_TRUE(settings) << error;
    EXPECT_TRUE(settings->notes.empty());
    ASSERT_TRUE(settings->remote.database && settings->remote.storage);
    EXPECT_EQ(settings->remote.database->kind, RemoteRoot::Kind::Http);
    EXPECT_EQ(settings->remote.database->address, "https://db.example.org");  // no trailing '/' to double
    EXPECT_EQ(settings->remote.storage->kind, RemoteRoot::Kind::Local);
    EXPECT_EQ(settings->remote.storage->local, "/opt/game/assets/sponsors/storage");
    // Fractions of a second count: 2.5 seconds become 2500 milliseconds.
    EXPECT_EQ(settings->remote.limits.wait, std::chrono::milliseconds(2500));
}

TEST(ServiceSettings, AWrongRemoteValueLeavesThatServiceOffWithOneNote) {
    // A root with a query is refused like one with a wrong scheme, and a wait of 0 is out of
    // range. A null section is reported once as a whole, not once for each value it held.
    const struct {
        std::string_view overrides, note;
    } cases[] = {
        {R"({"remote": {"databaseRoot": "ftp://x"}})", "\"databaseRoot\" must be an http(s) address or file:PATH"},
        {R"({"remote": {"storageRoot": "https://x/?a=b"}})", "\"storageRoot\" must be an http(s) address"},
        {R"({"remote": {"storageRoot": 3}})", "\"storageRoot\" must be a string"},
        {R"({"remote": {"waitSeconds": 0}})", "\"waitSeconds\" must be"},
        {R"({"remote": null})", "remote: missing; sponsor codes cannot be checked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.overrides);
        std::string error;
        const auto settings = Parse(kNetwork, c.overrides, &error);
        ASSERT_TRUE(settings) << error;
        ASSERT_EQ(settings->notes.size(), 1u);
        EXPECT_THAT(settings->notes[0], HasSubstr(c.note));
    }
}

}  // namespace
}  // namespace services
