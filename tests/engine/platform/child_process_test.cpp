#include "engine/platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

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

// A wait ends false when its patience runs out or the program closes its standard error without the text, and no
// sooner than that; a program that spins is seen using CPU, and its peak memory is told when it ends.
TEST(ChildProcess, WaitsEndOnPatienceOrCloseAndItsCostIsMeasured) {
    std::string error;
    std::optional<ChildProcess> quiet = ChildProcess::Start("sleep", {"30"}, {}, &error);
    ASSERT_TRUE(quiet) << error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(quiet->WaitForText("never", 300ms));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 5s);

    std::optional<ChildProcess> closer = ChildProcess::Start("sh", {"-c", "echo other >&2"}, {}, &error);
    ASSERT_TRUE(closer) << error;
    const auto closing = std::chrono::steady_clock::now();
    EXPECT_FALSE(closer->WaitForText("never", 20s));
    EXPECT_LT(std::chrono::steady_clock::now() - closing, 10s);
    EXPECT_EQ(closer->errorText(), "other\n");
    EXPECT_EQ(closer->exitStatus(), -1);  // closed, not yet reaped
    closer->Finish(false);
    EXPECT_EQ(closer->exitStatus(), 0);

    std::optional<ChildProcess> spinner =
        ChildProcess::Start("sh", {"-c", "echo go >&2; while :; do :; done"}, {}, &error);
    ASSERT_TRUE(spinner) << error;
    ASSERT_TRUE(spinner->WaitForText("go", 10s));
    const auto spinUntil = std::chrono::steady_clock::now() + 10s;
    while (spinner->CpuSeconds() < 0.05 && std::chrono::steady_clock::now() < spinUntil) std::this_thread::sleep_for(10ms);
    EXPECT_GE(spinner->CpuSeconds(), 0.05);
    EXPECT_GT(spinner->Finish(true), 0);  // kilobytes at its peak
    EXPECT_EQ(spinner->exitStatus(), 128 + 15);
}

// No child outlives its object: going out of scope ends and reaps it, and a moved-from object owns nothing.
TEST(ChildProcess, EndsAndReapsItsProgramWhenItGoes) {
    std::string error;
    std::filesystem::path proc;
    {
        std::optional<ChildProcess> child = ChildProcess::Start("sh", {"-c", "echo $$ >&2; exec sleep 30"}, {}, &error);
        ASSERT_TRUE(child) << error;
        ASSERT_TRUE(child->WaitForText("\n", 10s));
        proc = "/proc/" + child->errorText().substr(0, child->errorText().size() - 1);
        ASSERT_TRUE(std::filesystem::exists(proc)) << proc;
        ChildProcess moved(std::move(*child));
        child.reset();  // the moved-from object: nothing to end
        EXPECT_TRUE(std::filesystem::exists(proc));
    }
    EXPECT_FALSE(std::filesystem::exists(proc));  // ended and reaped: not even a zombie is left
}

}  // namespace
}  // namespace engine
