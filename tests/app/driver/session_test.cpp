#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/runtime/Runtime.h"
#include "app/driver/Session.h"
#include "app/driver/TempDir.h"
#include "tests/app/probe/DriverProbe.h"

namespace app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using nlohmann::json;


class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        data_ = TempDir::Create("kalimor-session-test-", &error);
        ASSERT_TRUE(data_) << error;
        RuntimeSettings settings;
        settings.dataDir = data_->path();
        settings.assetsDir = KALIMOR_SOURCE_ASSETS;
        settings.services = RuntimeSettings::Services::Scripted;
        settings.sceneDirs = {std::string(KALIMOR_TEST_DATA) + "/app/scenes"};
        settings.extend = test::RegisterProbe;
        runtime_ = Runtime::Create(settings, &error);
        ASSERT_TRUE(runtime_) << error;
        session_ = std::make_unique<Session>(*runtime_, out_);
    }

    // Plays lines and answers the replies they produced.
    std::vector<json> Play(std::initializer_list<std::string_view> lines) {
        const size_t before = out_.str().size();
        for (std::string_view line : lines) session_->HandleLine(line);
        std::vector<json> replies;
        std::istringstream in(out_.str().substr(before));
        for (std::string line; std::getline(in, line);) replies.push_back(json::parse(line));
        return replies;
    }

    test::DriverProbe& Probe() { return *runtime_->engine().FindComponent<test::DriverProbe>(true); }

    std::optional<TempDir> data_;
    std::unique_ptr<Runtime> runtime_;
    std::ostringstream out_;
    std::unique_ptr<Session> session_;
};

TEST_F(SessionTest, QuitRunsTheQuitNotificationsAndEndsTheSession) {
    Play({R"({"do":"boot","scene":3})", R"({"do":"frames"})"});
    const auto replies = Play({R"({"do":"quit"})", R"({"do":"frames"})"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], json({{"ok", true}}));
    EXPECT_TRUE(session_->ended());
    EXPECT_THAT(Probe().events, ElementsAre("created", "active", "start", "quit"));
    EXPECT_TRUE(runtime_->engine().hasQuit());
}

TEST_F(SessionTest, AGameQuitBetweenFramesEndsTheSessionAfterTheReply) {
    Play({R"({"do":"boot","scene":3})"});
    const auto replies = Play({R"({"do":"call","target":"/Probe","component":"DriverProbe","method":"QuitGame"})",
                               R"({"do":"frames"})"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], json({{"ok", true}, {"quit", true}}));
    EXPECT_TRUE(session_->ended());
    EXPECT_EQ(Probe().events.back(), "quit");
    EXPECT_EQ(runtime_->engine().clock().frameCount, 0);
}

TEST_F(SessionTest, FailedCommandsChangeNothing) {
    Play({R"({"do":"boot","scene":3})"});
    const auto replies = Play({
        // A bad second argument: the first, valid one must not have been stored either.
        R"({"do":"set","target":"/Probe","component":"DriverProbe","field":"numbers","value":[7,"x"]})",
        R"({"do":"set","target":"//Ghost","component":"DriverProbe","field":"counter","value":3})",
        R"({"do":"call","target":"/Probe","component":"DriverProbe","method":"Add","args":[1,2]})",
        R"({"do":"frames","n":3,"dt":"x"})",
    });
    for (const json& reply : replies) EXPECT_FALSE(reply["ok"].get<bool>()) << reply;
    EXPECT_THAT(Probe().numbers, ElementsAre(1, 2, 3));
    EXPECT_EQ(Probe().counter, 0);
    EXPECT_EQ(runtime_->engine().clock().frameCount, 0);
}

TEST_F(SessionTest, LogKeepsLevelsAndDropsTheOldestPastItsLimit) {
    Play({R"({"do":"boot","scene":3})"});
    engine::Log& log = runtime_->engine().log();
    for (size_t i = 0; i < Session::kMaxLogLines + 5; ++i) log.Info("line " + std::to_string(i));
    log.Error("the last one");
    const auto replies = Play({R"({"do":"frames"})", R"({"do":"log"})", R"({"do":"log"})"});
    ASSERT_EQ(replies.size(), 3u);
    const json& lines = replies[1]["value"];
    ASSERT_EQ(lines.size(), Session::kMaxLogLines + 1);
    EXPECT_EQ(lines[0], json({{"level", "info"}, {"text", "6 earlier log lines were dropped unread"}}));
    EXPECT_EQ(lines[1], json({{"level", "info"}, {"text", "line 6"}}));
    EXPECT_EQ(lines.back(), json({{"level", "error"}, {"text", "the last one"}}));
    EXPECT_EQ(replies[2]["value"], json::array());
}

TEST_F(SessionTest, AnOutputThatFailsEndsTheRunWithStatusOne) {
    std::ostream broken(nullptr);  // every write fails
    Session session(*runtime_, broken);
    std::istringstream script("{\"do\":\"frames\"}\n{\"do\":\"frames\"}\n");
    EXPECT_EQ(session.Run(script), 1);
}

}  // namespace
}  // namespace app
