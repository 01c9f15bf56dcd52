/*
 * Drives the analytics writer against real files in a temporary folder and reads back what it left
 * there. A test logs events through one or more writers, parses the file line by line as JSON, and
 * compares the lines with the events and the error list with the failures it caused. A second
 * writer on the same path stands for a second run of the game. The later tests add a small size
 * bound, which makes the file move aside, and a loopback HTTP server that receives the same lines.
 */
#include <fstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "services/analytics/JsonLinesAnalytics.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

namespace services {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

// GoogleTest builds a new fixture for each test, so files and collected errors do not carry over
// from one test to the next.
class JsonLinesAnalyticsTest : public ::testing::Test {
protected:
    const engine::TempFolder dir_ = ::test::NewTempFolder("kalimor-services-");
    // Reads the file afresh at each call. A missing file gives an empty list, and a line that is
    // not complete JSON makes json::parse throw, which fails the test.
    std::vector<json> Lines() const {
        std::ifstream in(dir_ / "events.jsonl");
        std::vector<json> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }
    std::vector<std::string> errors_;
    // Captures this, so a writer holding the sink must not outlive the fixture; the writers here
    // are locals of the test bodies.
    engine::LineSink sink_ = [this](const std::string& line) { errors_.push_back(line); };
};

TEST_F(JsonLinesAnalyticsTest, EachEventIsOneJsonLineAppendedAcrossRuns) {
    {
        // The block ends this writer before the next one opens the same path, as when the game is
        // closed and started again.
        JsonLinesAnalytics analytics(dir_ / "events.jsonl", "key-1", sink_);
        analytics.Initialize();
        analytics.ProgressionEvent(ProgressionStatus::Complete, "Level Win: 12");
    }
    // Initialize is not called on this one, so the four lines are two from the first run and two
    // from this one.
    JsonLinesAnalytics next(dir_ / "events.jsonl", "key-1", sink_);
    next.ProgressionEvent(ProgressionStatus::Fail, "Level Lost: 12");
    next.CustomEvent("Level Reported: 12");

    const std::vector<json> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["event"], "initialize");
    EXPECT_EQ(lines[1]["event"], "progression");
    EXPECT_EQ(lines[1]["status"], "complete");
    EXPECT_EQ(lines[1]["name"], "Level Win: 12");
    EXPECT_EQ(lines[2]["status"], "fail");
    EXPECT_EQ(lines[3]["event"], "custom");
    EXPECT_EQ(lines[3]["id"], "Level Reported: 12");
    for (const json& line : lines) {
        EXPECT_EQ(line["game"], "key-1");
        EXPECT_THAT(line["time"].get<std::string>(), ::testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T.*Z"));
    }
    // Two runs, two sessions: lines of different runs can be told apart.
    EXPECT_EQ(lines[0]["session"], lines[1]["session"]);
    EXPECT_NE(lines[1]["session"], lines[2]["session"]);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(JsonLinesAnalyticsTest, TextThatIsNotUtf8StillMakesAValidLine) {
    JsonLinesAnalytics analytics(dir_ / "events.jsonl", "key-1", sink_);
    // The byte 0xff never occurs in UTF-8, and nlohmann's dump throws on such text by default. The
    // space after it also ends the hex escape, which would otherwise swallow the b of "byte".
    analytics.CustomEvent(std::string("bad \xff byte"));
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_THAT(Lines()[0]["id"].get<std::string>(), HasSubstr("bad "));
}

TEST_F(JsonLinesAnalyticsTest, AFileThatCannotBeWrittenIsReportedOnceUntilItWorksAgain) {
    // A folder where the file should be: no write can succeed, whoever runs the test.
    const auto file = dir_ / "events.jsonl";
    std::filesystem::create_directory(file);
    JsonLinesAnalytics analytics(file, "key-1", sink_);
    analytics.Initialize();
    analytics.CustomEvent("a");
    // Two events failed, but only the first failure is reported.
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_THAT(errors_[0], HasSubstr("analytics: cannot open"));
    EXPECT_THAT(errors_[0], HasSubstr("events.jsonl"));

    std::filesystem::remove(file);
    analytics.CustomEvent("b");  // gets through, and re-arms the report
    EXPECT_EQ(Lines().size(), 1u);
    std::filesystem::remove(file);
    // The path turns bad again after a success. On POSIX a stream kept open since "b" would go on
    // writing to the deleted file, so the second report also shows that the path is opened anew.
    std::filesystem::create_directory(file);
    analytics.CustomEvent("c");
    EXPECT_EQ(errors_.size(), 2u);
}

TEST_F(JsonLinesAnalyticsTest, AFullFileMovesAsideSoAtMostTwoFilesOfAboutTheBoundExist) {
    constexpr uintmax_t kBound = 1000;
    const auto file = dir_ / "events.jsonl";
    const auto older = dir_ / "events.jsonl.1";
    auto linesOf = [](const std::filesystem::path& path) {
        std::ifstream in(path);
        std::vector<json> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));  // each line whole
        return lines;
    };
    // Across runs, as years of play would come.
    for (int run = 0; run < 3; ++run) {
        JsonLinesAnalytics analytics(file, "key-1", sink_, {}, kBound);
        // The numbers run on across the runs, 0 to 39, 40 to 79 and 80 to 119, so a lost or
        // repeated event shows up as a break in the sequence.
        for (int i = 0; i < 40; ++i) analytics.CustomEvent("Level Reported: " + std::to_string(run * 40 + i));
        EXPECT_EQ(analytics.olderFile(), older);
    }
    EXPECT_TRUE(errors_.empty());
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        names.push_back(entry.path().filename().string());
    // An exact match on the folder's contents: a third file left by an earlier move would fail
    // here.
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("events.jsonl", "events.jsonl.1"));
    EXPECT_LE(std::filesystem::file_size(file), kBound);
    EXPECT_LE(std::filesystem::file_size(older), kBound);
    EXPECT_GT(std::filesystem::file_size(older), kBound / 2) << "a file is moved only once it is about full";

    // The newest events are kept, in order and without a gap: the older file's run straight into the current one's.
    std::vector<json> kept = linesOf(older);
    // The older file was read first, so appending the current one gives the order in which the
    // events were logged.
    for (json& line : linesOf(file)) kept.push_back(std::move(line));
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back()["id"], "Level Reported: 119");
    // How many events survive depends on the length of the lines, so the first number is taken
    // from the file. If it were 110, the entry at i = 3 would have to be 113.
    const int first = std::stoi(kept.front()["id"].get<std::string>().substr(std::string("Level Reported: ").size()));
    for (size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(kept[i]["id"], "Level Reported: " + std::to_string(first + static_cast<int>(i)));

    // A line larger than the bound still goes in, alone in a fresh file.
    JsonLinesAnalytics analytics(file, "key-1", sink_, {}, kBound);
    // The id alone is 2000 bytes against a bound of 1000, so no file could hold this line within
    // the bound.
    analytics.CustomEvent(std::string(2 * kBound, 'x'));
    ASSERT_EQ(linesOf(file).size(), 1u);
    // The file with the large line is over the bound, so this event moves it aside and starts a
    // new one, which leaves one line in each.
    analytics.CustomEvent("after");
    EXPECT_EQ(linesOf(file).size(), 1u);
    EXPECT_EQ(linesOf(older).size(), 1u);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(JsonLinesAnalyticsTest, AFullFileThatCannotMoveAsideStillTakesEventsAndIsToldOnce) {
    const auto file = dir_ / "events.jsonl";
    // A folder in the older file's place, with something in it: no rename can replace it.
    std::filesystem::create_directories(dir_ / "events.jsonl.1" / "kept");
    // Ten lines take far more than 300 bytes, so a move is due before the last event. It cannot
    // succeed, and the events must go on into the same file.
    JsonLinesAnalytics analytics(file, "key-1", sink_, {}, 300);
    for (int i = 0; i < 10; ++i) analytics.CustomEvent("Level Reported: " + std::to_string(i));
    EXPECT_EQ(Lines().size(), 10u);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_THAT(errors_[0], HasSubstr("analytics: cannot move the full "));
    EXPECT_THAT(errors_[0], HasSubstr("events.jsonl.1"));
}

TEST_F(JsonLinesAnalyticsTest, WithACollectorEachLineIsAlsoPostedAndAFailingOneIsToldOnce) {
    test::LoopbackHttpServer collector;
    {
        JsonLinesAnalytics analytics(dir_ / "events.jsonl", "key-1", sink_, collector.Url("/events"));
        analytics.Initialize();
        analytics.ProgressionEvent(ProgressionStatus::Complete, "Level Win: 3");
        // The requests are read from the server below, so the posts have to be finished before
        // this writer goes away.
        analytics.collector()->Drain();
    }
    EXPECT_EQ(collector.paths(), (std::vector<std::string>{"/events", "/events"}));
    const std::vector<std::string> posted = collector.bodies();
    // An ASSERT, because posted[1] would be out of range if a post were missing.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(json::parse(posted[1]), Lines()[1]);  // the same line as in the file
    EXPECT_TRUE(errors_.empty());

    // From here on the server answers 503, and a new writer starts with no failure reported yet.
    collector.SetReply(test::HttpReply::Page("no", 503));
    JsonLinesAnalytics analytics(dir_ / "events.jsonl", "key-1", sink_, collector.Url("/events"));
    for (int i = 0; i < 4; ++i) {
        analytics.CustomEvent("Level Reported: " + std::to_string(i));
        analytics.collector()->Drain();
    }
    EXPECT_THAT(errors_, ::testing::ElementsAre("analytics collector: HTTP 503"));
    // Two lines from the first writer and four from this one.
    EXPECT_EQ(Lines().size(), 6u);  // the file keeps every event whatever the collector does
}

}  // namespace
}  // namespace services
