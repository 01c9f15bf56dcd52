/*
 * Plays JSON command lines into a running game and checks both the replies and what the commands
 * leave behind in the probe, the engine clock and the session. The fixture owns one runtime and
 * one session for the length of a test, so a later Play continues where the earlier one stopped. A
 * test usually boots scene 3 first, because the probe it then reads lives there. The last test
 * goes beyond the driver and feeds one overly nested text to the game's various JSON readers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "app/runtime/Runtime.h"
#include "app/driver/Session.h"
#include "engine/anim/AnimatorController.h"
#include "engine/json/ParseJson.h"
#include "engine/json/RecordJson.h"
#include "engine/scene/SceneLoader.h"
#include "game/puzzle/CatalogueLoader.h"
#include "game/save/SaveData.h"
#include "services/ServiceSettings.h"
#include "tests/app/probe/DriverProbe.h"
#include "tests/support/GameRuntime.h"

namespace app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using nlohmann::json;

// The shipped game with the test scenes and the probe component, played through its driver session.
class SessionTest : public ::testing::Test {
protected:
    // Static, so that the initializer of game_ can call it without relying on a half-built
    // fixture. Assigning sceneDirs replaces whatever folders the base settings held.
    static RuntimeSettings WithProbe() {
        RuntimeSettings settings = ::test::GameRuntime::Settings();
        settings.sceneDirs = {std::string(KALIMOR_TEST_DATA) + "/app/scenes"};
        settings.extend = test::RegisterProbe;
        return settings;
    }

    std::vector<json> Play(std::initializer_list<std::string_view> lines) { return game_.Play(lines); }
    // Usable once a scene with a DriverProbe has been booted, since the found pointer is
    // dereferenced directly. The probe can still be read after a quit, and the tests below rely on
    // that.
    test::DriverProbe& Probe() { return *game_.runtime().engine().FindComponent<test::DriverProbe>(true); }

    ::test::GameRuntime game_{WithProbe()};
};

TEST_F(SessionTest, QuitRunsTheQuitNotificationsAndEndsTheSession) {
    Play({R"({"do":"boot","scene":3})", R"({"do":"frames"})"});
    const auto replies = Play({R"({"do":"quit"})", R"({"do":"frames"})"});
    // Two lines went in and one reply came out: the quit ended the session, so the frames command
    // behind it was never answered.
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], json({{"ok", true}}));
    EXPECT_TRUE(game_.session().ended());
    // The first three entries come from the boot and the frames of the first Play. Matching the
    // whole list also shows that quitting sent no "inactive" before "quit".
    EXPECT_THAT(Probe().events, ElementsAre("created", "active", "start", "quit"));
    EXPECT_TRUE(game_.runtime().engine().hasQuit());
}

TEST_F(SessionTest, AGameQuitBetweenFramesEndsTheSessionAfterTheReply) {
    Play({R"({"do":"boot","scene":3})"});
    const auto replies = Play({R"({"do":"call","target":"/Probe","component":"DriverProbe","method":"QuitGame"})",
                               R"({"do":"frames"})"});
    ASSERT_EQ(replies.size(), 1u);
    // Comparing the whole object pins the "quit" flag, which tells a script that the game ended
    // the session by itself. The reply to an explicit quit command, in the test above, has no such
    // flag.
    EXPECT_EQ(replies[0], json({{"ok", true}, {"quit", true}}));
    EXPECT_TRUE(game_.session().ended());
    EXPECT_EQ(Probe().events.back(), "quit");
    // The quit took effect without waiting for a frame, and the frames command after it did not
    // run.
    EXPECT_EQ(game_.runtime().engine().clock().frameCount, 0);
}

TEST_F(SessionTest, FailedCommandsChangeNothing) {
    Play({R"({"do":"boot","scene":3})"});
    // Four different ways to fail: a list element of the wrong type, an unknown target, one
    // argument too many, and a bad dt next to a valid n.
    const auto replies = Play({
        // A bad second argument: the first, valid one must not have been stored either.
        R"({"do":"set","target":"/Probe","component":"DriverProbe","field":"numbers","value":[7,"x"]})",
        R"({"do":"set","target":"//Ghost","component":"DriverProbe","field":"counter","value":3})",
        R"({"do":"call","target":"/Probe","component":"DriverProbe","method":"Add","args":[1,2]})",
        R"({"do":"frames","n":3,"dt":"x"})",
    });
    for (const json& reply : replies) EXPECT_FALSE(reply["ok"].get<bool>()) << reply;
    // The class starts this list empty, so 1, 2, 3 are the values the scene loaded.
    EXPECT_THAT(Probe().numbers, ElementsAre(1, 2, 3));
    // Covers two of the commands: the set on the missing object would have left 3 here, and an Add
    // that ignored its extra argument would have left 1.
    EXPECT_EQ(Probe().counter, 0);
    EXPECT_EQ(game_.runtime().engine().clock().frameCount, 0);
}

TEST_F(SessionTest, LogKeepsLevelsAndDropsTheOldestPastItsLimit) {
    Play({R"({"do":"boot","scene":3})"});
    engine::Log& log = game_.runtime().engine().log();
    for (size_t i = 0; i < Session::kMaxLogLines + 5; ++i) log.Info("line " + std::to_string(i));
    log.Error("the last one");
    const auto replies = Play({R"({"do":"frames"})", R"({"do":"log"})", R"({"do":"log"})"});
    ASSERT_EQ(replies.size(), 3u);
    const json& lines = replies[1]["value"];
    ASSERT_EQ(lines.size(), Session::kMaxLogLines + 1);
    EXPECT_EQ(lines[0], json({{"level", "info"}, {"text", "6 earlier log lines were dropped unread"}}));
    EXPECT_EQ(lines[1], json({{"level", "info"}, {"text", "line 6"}}));
    EXPECT_EQ(lines.back(), json({{"level", "error"}, {"text", "the last one"}}));
    // Reading the log empties it, so a second read straight after finds nothing.
    EXPECT_EQ(replies[2]["value"], json::array());
}

TEST_F(SessionTest, AnOutputThatFailsEndsTheRunWithStatusOne) {
    std::ostream broken(nullptr);  // every write fails
    // A second session on the fixture's runtime, needed because the output stream is chosen when a
    // session is constructed.
    Session session(game_.runtime(), broken);
    std::istringstream script("{\"do\":\"frames\"}\n{\"do\":\"frames\"}\n");
    EXPECT_EQ(session.Run(script), 1);
}

// Every place that reads JSON text from outside the game refuses a value nested far too deep with one line, before
// the value exists: nlohmann's parser would take it, and then copying, comparing or printing it would recurse once
// per level and overflow the stack.
TEST_F(SessionTest, EveryTextFromOutsideIsRefusedBeforeItNestsTooDeep) {
    // The entries that name DriverProbe need a live one; without it they would be refused for
    // another reason than the depth.
    Play({R"({"do":"boot","scene":3})"});
    auto driverError = [&](const std::string& line) { return Play({line}).at(0).dump(); };
    constexpr size_t kLevels = 200000;
    // The brackets balance, so the text is well-formed JSON and its depth is the one thing to
    // refuse it for.
    const std::string deep = std::string(kLevels, '[') + std::string(kLevels, ']');

    struct Entry {
        const char* what;
        std::function<std::string()> read;  // the line it refuses the text with
        const char* says = "nesting deeper than";
    };
    const Entry entries[] = {
        {"any text",
         [&] {
             std::string error;
             EXPECT_FALSE(engine::ParseJson(deep, engine::kDefaultJsonDepth, &error));
             return error;
         }},
        {"a stored save record",
         [&] {
             std::string error;
             game::SaveData record;
             EXPECT_FALSE(engine::FromJsonText(R"({"levelSaveDatas":)" + deep + "}", record, &error));
             return error;
         }},
        {"a scene file",
         [&] {
             std::string error;
             engine::SceneLoader loader(game_.runtime().registry());
             EXPECT_FALSE(loader.PrepareText(R"({"objects":)" + deep + "}", "deep.json", nullptr, &error));
             return error;
         }},
        {"an animator file",
         [&] {
             // The temporary stream is closed at the end of this statement, so the file is
             // complete before FromFile opens it.
             std::ofstream(game_.dataDir() / "deep.json") << R"({"states":)" << deep << "}";
             std::string error;
             EXPECT_FALSE(engine::AnimatorController::FromFile(game_.dataDir() / "deep.json", "deep", "deep.json",
                                                                nullptr, &error));
             return error;
         }},
        {"the catalogue",
         [&] {
             std::string error;
             EXPECT_FALSE(game::LoadCatalogueText(deep, "levels.json", &error));
             return error;
         }},
        {"the settings",
         [&] {
             std::string error;
             EXPECT_FALSE(services::ServiceSettings::Parse(R"({"analytics":)" + deep + "}", "settings.json", "", "",
                                                           &error));
             return error;
         }},
        {"a driver command", [&] { return driverError(R"({"do":"frames","n":)" + deep + "}"); }},
        // Compared with a field's value, it is no value at all, so it matches none.
        {"a value in a driver reference",
         [&] { return driverError(R"({"do":"get","target":"DriverProbe{numbers=)" + deep + R"(}","field":"name"})"); },
         "no live DriverProbe has numbers=[[[["},
        {"a value the driver sets",
         [&] {
             return driverError(R"({"do":"set","target":"/Probe","component":"DriverProbe","field":"numbers",)"
                                R"("value":)" + deep + "}");
         }},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.what);
        const std::string line = entry.read();
        EXPECT_THAT(line, HasSubstr(entry.says));
        // The nested text alone is 400000 characters long, so a message that echoed it could not
        // pass.
        EXPECT_LT(line.size(), 300u) << "one short line, not the text";
    }
}

}  // namespace
}  // namespace app
