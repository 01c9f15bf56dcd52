#include "engine/platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

namespace engine {
namespace {

using namespace std::chrono_literals;

// A program named without its folder is found on PATH; what it says on standard error is kept to the end, after
// the line waited for too, and its exit status or the signal that ended it is told.
TEST(ChildProcess, FindsItsProgramOnThePathAndTellsHowItEnded) {
    std::string error;
    std::optional<ChildProcess> child =
        ChildProcess::Start("sh", {"-c", "echo first >&2; sleep 0.1; echo \"$WORD\" >&2; exit 3"}, {"WORD=second"},
                            &error);
    ASSERT_TRUE(child) << error;
    EXPECT_EQ(child->exitStatus(), -1);
    EXPECT_TRUE(child->WaitForText("first", 10s));
    child->Finish(false);
    EXPECT_EQ(child->exitStatus(), 3);
    EXPECT_EQ(child->errorText(), "first\nsecond\n");

    std::optional<ChildProcess> sleeper = ChildProcess::Start("sleep", {"30"}, {}, &error);
    ASSERT_TRUE(sleeper) << error;
    sleeper->Finish(true);
    EXPECT_EQ(sleeper->exitStatus(), 128 + 15);  // SIGTERM

    EXPECT_FALSE(ChildProcess::Start("kalimor-no-such-program", {}, {}, &error));
    EXPECT_NE(error.find("kalimor-no-such-program"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
