// Every place that reads JSON text from outside the game refuses a value nested far too deep with one line, before
// the value exists: nlohmann's parser would take it, and then copying, comparing or printing it would recurse once
// per level and overflow the stack.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "app/driver/Runtime.h"
#include "app/driver/Session.h"
#include "app/driver/TempDir.h"
#include "engine/anim/AnimatorController.h"
#include "engine/json/ParseJson.h"
#include "engine/json/RecordJson.h"
#include "engine/scene/SceneLoader.h"
#include "game/puzzle/CatalogueLoader.h"
#include "game/save/SaveData.h"
#include "services/ServiceSettings.h"
#include "tests/app/probe/DriverProbe.h"

namespace app {
namespace {

using ::testing::HasSubstr;

// Gives the tests a running game with scripted services, the real assets and the test scenes, so
// the driver cases go through the same session code as a script would.
class DeepJson : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        data_ = TempDir::Create("kalimor-deep-json-", &error);
        ASSERT_TRUE(data_) << error;
        RuntimeSettings settings;
        settings.dataDir = data_->path();
        settings.assetsDir = KALIMOR_SOURCE_ASSETS;
        settings.services = RuntimeSettings::Services::Scripted;
        settings.sceneDirs = {std::string(KALIMOR_TEST_DATA) + "/app/scenes"};
        // Registers the DriverProbe component, which the driver cases below address by name.
        settings.extend = test::RegisterProbe;
        runtime_ = Runtime::Create(settings, &error);
        ASSERT_TRUE(runtime_) << error;
    }

    // The error reply to one driver line.
    std::string DriverError(std::string_view line) {
        // A session writes one reply line for each command. Scene 3 is booted first so that the
        // line under test has live objects to refer to.
        std::ostringstream out;
        Session session(*runtime_, out);
        session.HandleLine(R"({"do":"boot","scene":3})");
        session.HandleLine(line);
        std::istringstream replies(out.str());
        std::string reply;
        // The first read takes the boot reply and the second overwrites it with the reply that
        // counts. If the second line is missing, the result is empty and the caller's check fails.
        std::getline(replies, reply);
        std::getline(replies, reply);
        return reply;
    }

    // Members are destroyed in reverse order, so the runtime goes before the folder object its
    // data lives in. Keep this order.
    std::optional<TempDir> data_;
    std::unique_ptr<Runtime> runtime_;
};

// Runs one hostile text through each reader in the table and checks the line it is refused with. A
// new reader of outside JSON needs an entry here.
TEST_F(DeepJson, EveryTextFromOutsideIsRefusedBeforeItNestsTooDeep) {
    constexpr size_t kLevels = 200000;
    // The brackets balance, so this is valid JSON of 400000 characters; a refusal can come only
    // from the depth, not from the syntax.
    const std::string deep = std::string(kLevels, '[') + std::string(kLevels, ']');

    // One reader: its name for the failure trace, a call that returns its error, and the words
    // expected in it. Entries that leave out the last get the usual depth message.
    struct Entry {
        const char* what;
        std::function<std::string()> read;  // the line it refuses the text with
        const char* says = "nesting deeper than";
    };
    // The lambdas capture by reference and run inside this test, so the long text is not copied
    // into each of them. Most wrap it in the object their reader expects, to get the depth below a
    // known key; the catalogue takes it bare, since its top level is an array.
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
             engine::SceneLoader loader(runtime_->registry());
             EXPECT_FALSE(loader.PrepareText(R"({"objects":)" + deep + "}", "deep.json", nullptr, &error));
             return error;
         }},
        {"an animator file",
         [&] {
             // The one reader here that takes a file. The unnamed stream closes at the end of the
             // statement, so the text is complete before it is read.
             std::ofstream(data_->path() / "deep.json") << R"({"states":)" << deep << "}";
             std::string error;
             EXPECT_FALSE(engine::AnimatorController::FromFile(data_->path() / "deep.json", "deep", "deep.json",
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
        {"a driver command", [&] { return DriverError(R"({"do":"frames","n":)" + deep + "}"); }},
        // Compared with a field's value, it is no value at all, so it matches none.
        {"a value in a driver reference",
         [&] { return DriverError(R"({"do":"get","target":"DriverProbe{numbers=)" + deep + R"(}","field":"name"})"); },
         "no live DriverProbe has numbers=[[[["},
        {"a value the driver sets",
         [&] {
             return DriverError(R"({"do":"set","target":"/Probe","component":"DriverProbe","field":"numbers",)"
                                R"("value":)" + deep + "}");
         }},
    };
    for (const Entry& entry : entries) {
        // Names the entry in a failure, since the entries share the checks below.
        SCOPED_TRACE(entry.what);
        const std::string line = entry.read();
        EXPECT_THAT(line, HasSubstr(entry.says));
        // An error that quoted the text would run to about 400000 characters. The limit also holds
        // for the reference case, whose message shows just the start of the value.
        EXPECT_LT(line.size(), 300u) << "one short line, not the text";
    }
}

}  // namespace
}  // namespace app
