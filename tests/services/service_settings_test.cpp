#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/ServiceSettings.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TempFolder.h"

namespace services {
namespace {

using ::testing::HasSubstr;

constexpr std::string_view kGood = R"({
  "analytics": {"file": "events.jsonl", "gameKey": "key-1"},
  "leaderboard": {"boards": {"levels": "board.levels"}},
  "ads": {"banner": "unit-1"}
})";

std::optional<ServiceSettings> Parse(std::string_view shipped, std::string_view overrides, std::string* error) {
    return ServiceSettings::Parse(shipped, "shipped.json", overrides, "data/settings.json", error);
}

TEST(ServiceSettings, ReadsTheAccountValuesAndKeepsTheRestForLaterServices) {
    std::string error;
    const auto settings = Parse(kGood, "", &error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->analytics.file, "events.jsonl");
    EXPECT_EQ(settings->analytics.gameKey, "key-1");
    EXPECT_EQ(settings->leaderboard.boards.at("levels"), "board.levels");
    EXPECT_EQ(settings->document["ads"]["banner"], "unit-1");
}

TEST(ServiceSettings, TheDataFolderFileReplacesKeysOneByOne) {
    std::string error;
    const auto settings = Parse(kGood, R"({"analytics": {"gameKey": "mine"}})", &error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->analytics.gameKey, "mine");
    EXPECT_EQ(settings->analytics.file, "events.jsonl");  // not given again, still there
    EXPECT_EQ(settings->leaderboard.boards.size(), 1u);
}

TEST(ServiceSettings, AMissingOrWrongValueIsOneLineNamingTheFileAndTheKey) {
    const struct {
        std::string_view shipped, overrides, message;
    } cases[] = {
        {"{", "", "shipped.json: "},
        {"[1]", "", "shipped.json: must be a JSON object of sections"},
        {R"({"leaderboard": {"boards": {}}})", "", "shipped.json: missing \"analytics\""},
        {kGood, R"({"analytics": 3})", "analytics\" must be an object, not integer 3"},
        {kGood, R"({"analytics": {"file": "../../etc/passwd"}})", "analytics: \"file\" must be a plain file name, not string \"../../etc/passwd\""},
        {kGood, R"({"analytics": {"file": ""}})", "analytics: \"file\" must be a non-empty string, not string \"\""},
        {kGood, R"({"analytics": {"gameKey": null}})", "analytics: missing \"gameKey\""},
        {kGood, R"({"leaderboard": {"boards": {"levels": 5}}})", "leaderboard.boards: \"levels\" must be a non-empty string, not integer 5"},
        {kGood, "nonsense", "data/settings.json: "},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.shipped, c.overrides, &error)) << c.overrides;
        EXPECT_THAT(error, HasSubstr(c.message)) << c.shipped << " + " << c.overrides;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

class ServiceSettingsFiles : public ::testing::Test {
protected:
    const engine::TempFolder dir_ = ::test::NewTempFolder("kalimor-services-");
};

TEST_F(ServiceSettingsFiles, TheShippedFileIsValidAndAnAbsentOverrideIsNoError) {
    std::string error;
    const auto settings = ServiceSettings::Load(::test::ShippedAssets() / "config" / "settings.json",
                                                dir_ / "settings.json", &error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->leaderboard.boards.count("levels"), 1u);
}

TEST_F(ServiceSettingsFiles, AnUnreadableFileIsRefused) {
    std::string error;
    EXPECT_FALSE(ServiceSettings::Load(dir_ / "absent.json", {}, &error));
    EXPECT_THAT(error, HasSubstr("absent.json: cannot be read"));
    std::ofstream(dir_ / "huge.json") << std::string(ServiceSettings::kMaxBytes + 1, ' ');
    EXPECT_FALSE(ServiceSettings::Load(dir_ / "huge.json", {}, &error));
    EXPECT_THAT(error, HasSubstr("huge.json: is 1048577 bytes, larger than 1048576 bytes"));
}

}  // namespace
}  // namespace services
