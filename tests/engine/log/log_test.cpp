// The engine's log: every line to every sink in the order they were added, kept for reading only while capturing,
// and on stderr with errors marked.
#include "engine/log/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> Texts(const std::vector<LogLine>& lines) {
    std::vector<std::string> out;
    for (const LogLine& line : lines) out.push_back((line.level == LogLevel::Error ? "E " : "I ") + line.text);
    return out;
}

TEST(Log, EverySinkHearsEveryLineInTheOrderTheyWereAdded) {
    Log log;
    std::vector<std::string> heard;
    log.AddSink([&](const LogLine& line) { heard.push_back("first " + line.text); });
    log.AddSink([&](const LogLine& line) { heard.push_back("second " + line.text); });
    log.Info("one");
    log.Error("two");
    EXPECT_THAT(heard, ElementsAre("first one", "second one", "first two", "second two"));

    log.ClearSinks();
    log.Info("three");
    EXPECT_EQ(heard.size(), 4u);
}

TEST(Log, KeepsLinesOnlyWhileCapturingAndDropsTheUnreadAtTheEnd) {
    Log log;
    log.Info("before");
    log.StartCapture();
    log.Info("one");
    log.Error("two");
    EXPECT_THAT(Texts(log.TakeCaptured()), ElementsAre("I one", "E two"));
    EXPECT_THAT(log.captured(), IsEmpty());  // taken lines are gone
    log.Info("unread");
    log.StopCapture();
    log.Info("after");
    log.StartCapture();
    EXPECT_THAT(log.TakeCaptured(), IsEmpty());
}

TEST(Log, TheStderrSinkMarksErrors) {
    Log log;
    log.AddSink(Log::StderrSink());
    ::testing::internal::CaptureStderr();
    log.Info("plain");
    log.Error("wrong");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "plain\nerror: wrong\n");
}

}  // namespace
}  // namespace engine
