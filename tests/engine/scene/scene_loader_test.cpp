// Scene files end to end: every field set before the creation notifications, references and bindings resolved, and
// every kind of bad file refused with its own line before anything is built.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EngineTypes.h"
#include "engine/backend/Host.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/ui/Text.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using json = nlohmann::json;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Registers a few test components, feeds scene text to the loader as strings, JSON values and
// files on disk, and checks the objects, listeners and error texts that come out. Loading has two
// steps: a Prepare call checks the whole text and returns either a callable or an empty result
// with the error filled, and calling that result with an engine builds the scene. Tests that go
// through SceneList and LoadScene cover the same path from real files. The components write down
// what happens to them, so the tests can compare order as well as final values.
enum class Mode { Classic, Timed };

// Its registered fields cover one of each shape a scene can set: a number, an enum, an object
// reference, a component reference and a list of component references. The good scene and most
// rows of the bad-scene table lean on these names, so renaming a field or operation means changing
// the JSON texts and the expected messages too.
class LevelController : public Component {
public:
    static constexpr std::string_view kTypeName = "LevelController";
    int coins = 0;
    Mode mode = Mode::Classic;
    Handle<SceneObject> panel;
    Handle<Button> hintButton;
    std::vector<Handle<Text>> labels;
    // Entries stand in call order. The list is not registered as a field, so a scene file cannot
    // fill it. Tests compare it whole, so one more push anywhere breaks them.
    std::vector<std::string> journal;
    struct Statics {
        int resets = 0;  // a static operation bound in the scene counts here, in the button's engine
    };

    // The entry records the amount added, not the new total. The two parameters of different types
    // also serve the refusals for a wrong argument count and a wrong argument type.
    void AddCoins(int n, const std::string& why) { journal.push_back("add " + std::to_string(n) + " " + why), coins += n; }
    // The scene gives this argument as a path string. It is resolved while the scene is being
    // prepared, so a path that names nothing is refused there and the call gets a real object.
    void Open(SceneObject& o) { journal.push_back("open " + o.path()); }

protected:
    // The handles are tested before use because several scenes leave the references out; those
    // write "none" instead.
    void OnCreated() override {
        // What a component sees when it is created: the scene's values, already in place.
        journal.push_back("created coins=" + std::to_string(coins) + " panel=" + (panel ? panel->path() : "none") +
                          " hint=" + (hintButton ? hintButton->object().path() : "none") +
                          " labels=" + std::to_string(labels.size()));
    }
};

// Takes event-named bindings, the way the animator's animation events will.
class EventHost : public Component {
public:
    static constexpr std::string_view kTypeName = "EventHost";
    // Calls are only stored here, never run, so a test can look at the event name and label first
    // and then run the call itself.
    std::vector<BoundCall> calls;
};

// The engine's own types are registered as well because the scenes mix Canvas, Text and Button
// with the test components. The strings given here are the ones scene files use, and the error
// messages quote them back.
void RegisterTestTypes(Registry& registry) {
    RegisterEngineTypes(registry);
    registry.Enum<Mode>("Mode", {{"Classic", Mode::Classic}, {"Timed", Mode::Timed}});
    // coinCount has a getter and no setter, which is what makes a scene that sets it fail as
    // read-only. Reset is static, so a binding may name it without a "target"; AddCoins without
    // one is refused.
    registry.Add<LevelController>()
        .Field("coins", &LevelController::coins)
        .Field("mode", &LevelController::mode)
        .Field("panel", &LevelController::panel)
        .Field("hintButton", &LevelController::hintButton)
        .Field("labels", &LevelController::labels)
        .Property("coinCount", [](const LevelController& c) { return c.coins; })
        .Operation("AddCoins", &LevelController::AddCoins)
        .Operation("Open", &LevelController::Open)
        .StaticOperation("Reset", [](Engine& e) { ++e.Shared<LevelController::Statics>().resets; });
    // Each entry under "events" must carry an "event" name, while the plain onClick binding of
    // Button refuses one. Both refusals are in the bad-scene table.
    registry.Add<EventHost>().EventBinding(
        "events", [](EventHost& h, BoundCall call) { h.calls.push_back(std::move(call)); }, &EventHost::calls);
}

// A folder laid out like assets/, removed afterwards.
class TempAssets {
public:
    // Opening an output stream does not create folders, so without this step Write would produce
    // no file.
    TempAssets() { std::filesystem::create_directories(root_ / "scenes"); }
    // Binary mode keeps the bytes exactly as given on every platform. The stream is a temporary,
    // closed at the end of the statement, so the file is complete before a load reads it.
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(root_ / "scenes" / file, std::ios::binary) << text;
    }
    const std::filesystem::path& root() const { return root_.path(); }

private:
    const TempFolder root_ = ::test::NewTempFolder("kalimor-scenes-");
};

// The controller on the parent names objects that come later in the text, so references can only
// be resolved against the whole tree. They are written both as a plain path and as a "ref" object.
// Other tests depend on this text: one searches for the exact characters "coins": 3, spacing
// included, and another needs more than 80 values in it.
const char* const kGameText = R"({
  "objects": [
    {"name": "Game", "components": [
      {"type": "Canvas"},
      {"type": "LevelController", "fields": {
        "coins": 3, "mode": "Timed", "panel": "/Game/Panel", "hintButton": {"ref": "/Game/Panel/Hint"},
        "labels": ["/Game/Panel/Title", "/Game/Panel/Hint/Label"]}}],
     "children": [
      {"name": "Panel", "position": [10, 20], "scale": [2, 2, 1], "components": [{"type": "RectTransform",
         "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}}],
       "children": [
        {"name": "Title", "components": [{"type": "Text", "fields": {"text": "كلمور", "fontSize": 64, "color": "#ffcc00"}}]},
        {"name": "Hint", "components": [
          {"type": "RectTransform"},
          {"type": "Button", "bindings": {"onClick": [
            {"target": "/Game", "component": "LevelController", "method": "AddCoins", "args": [5, "hint"]},
            {"target": "/Game", "component": "LevelController", "method": "Open", "args": ["/Game/Panel/Hidden"]},
            {"component": "LevelController", "method": "Reset"}]}}],
         "children": [{"name": "Label", "components": [{"type": "Text", "fields": {"text": "?"}}]}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Button", "enabled": false}]}]}]}
  ]
})";

class SceneLoaderTest : public ::testing::Test {
protected:
    // The loader is constructed while the registry is still empty and the types are added in the
    // body, so the loader must look types up when a scene is prepared, not copy them when it is
    // constructed. Log capture starts here so that Errors() has lines to read.
    SceneLoaderTest() : loader(registry) {
        RegisterTestTypes(registry);
        registry.InstallOperationCaller(engine);
        engine.log().StartCapture();
    }

    // Walks an absolute path one name at a time, first among the roots and then among children,
    // and returns null as soon as a name is not found. The first character is skipped as the
    // leading slash without being checked. If two live roots share a name, the later one wins.
    SceneObject* Find(std::string_view path) const {
        SceneObject* at = nullptr;
        size_t start = 1;
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            // For "/Game/Panel" the first pass has start 1 and slash 5 and takes "Game"; the
            // second has start 6 and no further slash, and takes "Panel" to the end.
            const std::string name(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
            SceneObject* next = nullptr;
            if (!at) {
                // A destroyed root may still be in the list, so it is passed over.
                for (const auto& r : engine.roots())
                    if (r->name() == name && !r->IsDestroyed()) next = r.get();
            } else {
                next = at->FindChild(name);
            }
            if (!next) return nullptr;
            at = next;
            // Without this exit, adding one to npos would wrap to 0 and the walk would begin again
            // at the front of the path.
            if (slash == std::string_view::npos) break;
            start = slash + 1;
        }
        return at;
    }

    // Only lines of error level are returned; a warning does not fail a test that expects this to
    // be empty.
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const LogLine& line : engine.log().TakeCaptured())
            if (line.level == LogLevel::Error) out.push_back(line.text);
        return out;
    }

    // Declared before the loader that is built from it, so it is constructed first and destroyed
    // last. Keep that order.
    Registry registry;
    Engine engine;
    SceneLoader loader;
    TempAssets assets;
};

TEST_F(SceneLoaderTest, BuildsTheSceneWithEveryFieldSetBeforeCreation) {
    assets.Write("splash.json", R"({"objects": [{"name": "Splash"}]})");
    assets.Write("game.json", kGameText);
    SceneList scenes(registry, assets.root());
    // LoadScene is given only a scene constant, so the list that knows the folder has to be
    // installed first.
    scenes.Install(engine);
    std::string error;
    ASSERT_TRUE(engine.LoadScene(kGameScene, &error)) << error;
    EXPECT_THAT(Errors(), IsEmpty());
    // The literal pins the number itself; comparing with kGameScene would pass whatever its value
    // was.
    EXPECT_EQ(engine.activeScene(), 1);

    SceneObject* game = Find("/Game");
    ASSERT_NE(game, nullptr);
    auto* level = game->GetComponent<LevelController>();
    ASSERT_NE(level, nullptr);
    // A single entry shows that the creation notification came once and that loading ran none of
    // the bound operations.
    EXPECT_THAT(level->journal,
                ElementsAre("created coins=3 panel=/Game/Panel hint=/Game/Panel/Hint labels=2"));
    EXPECT_EQ(level->mode, Mode::Timed);
    // Index 1 is the second path in the file, the label under Hint, so this also checks that the
    // list keeps its order.
    EXPECT_EQ(level->labels[1]->text, "?");

    SceneObject* panel = Find("/Game/Panel");
    ASSERT_NE(panel, nullptr);
    // The file gives only two numbers for the position; z is then 0.
    EXPECT_EQ(panel->position, (Vec3{10, 20, 0}));
    EXPECT_EQ(panel->scale, (Vec3{2, 2, 1}));
    auto* title = Find("/Game/Panel/Title")->GetComponent<Text>();
    EXPECT_EQ(title->fontSize, 64);
    // The green part of #ffcc00 is cc, or 204, and 204 / 255 = 0.8.
    EXPECT_FLOAT_EQ(title->color.g, 0.8f);

    SceneObject* hidden = Find("/Game/Panel/Hidden");
    ASSERT_NE(hidden, nullptr);
    // An inactive object is still built and can still be found. Its active flag and the enabled
    // flag of its button are set separately in the file, so both are checked.
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(hidden->GetComponent<Button>()->enabled());

    // The bound listeners run in order on a real click, with their arguments.
    HeadlessBackend backend;
    // The host is built from parts of the backend, so the backend is declared first and outlives
    // it.
    Host host(engine, backend.parts());
    host.pointer().Tap(Find("/Game/Panel/Hint")->handle());
    engine.RunFrame(1.0 / 60);
    // The wildcard stands for the creation entry checked above. Reset leaves no entry, so it is
    // checked by its counter below.
    EXPECT_THAT(level->journal, ElementsAre(::testing::_, "add 5 hint", "open /Game/Panel/Hidden"));
    // 3 from the scene plus 5 from the click.
    EXPECT_EQ(level->coins, 8);
    EXPECT_EQ(engine.Shared<LevelController::Statics>().resets, 1);
    // Click() runs them the same way.
    Find("/Game/Panel/Hint")->GetComponent<Button>()->Click();
    // The second run adds 5 more to the 8.
    EXPECT_EQ(level->coins, 13);
    EXPECT_THAT(Errors(), IsEmpty());
}

// The engine is passed to PrepareText here because the references point outside the text, at
// objects that already live in that engine.
TEST_F(SceneLoaderTest, ReferencesMayNameObjectsKeptAcrossLoads) {
    SceneObject& services = engine.CreateObject("Services");
    services.AddComponent<Button>();
    services.KeepAcrossSceneLoads();
    engine.CreateObject("Leftover");  // not kept: not visible to the new scene
    const std::string text = R"({"objects": [{"name": "Game", "components": [
        {"type": "LevelController", "fields": {"panel": "/Services", "hintButton": "/Services"}}]}]})";
    std::string error;
    auto build = loader.PrepareText(text, "game.json", &engine, &error);
    ASSERT_TRUE(build) << error;
    // Leftover is still alive at this point, so the refusal comes from its not being kept and not
    // from its being gone. The build prepared above is still held and must work after this
    // failure.
    EXPECT_FALSE(loader.PrepareText(R"({"objects": [{"name": "G", "components": [
        {"type": "LevelController", "fields": {"panel": "/Leftover"}}]}]})", "game.json", &engine, &error));
    EXPECT_EQ(error, "game.json: objects[0].components[0]: LevelController.panel: no object /Leftover in this scene");
    build(engine);
    auto* level = Find("/Game")->GetComponent<LevelController>();
    // Comparing addresses shows that the handle leads to the existing object and not to a new one
    // of the same name.
    EXPECT_EQ(level->panel.Get(), &services);
    EXPECT_EQ(level->hintButton.Get(), services.GetComponent<Button>());
}

// No engine is passed to PrepareText, since every reference stays inside the text.
TEST_F(SceneLoaderTest, EventBindingsCarryTheirEventName) {
    std::string error;
    auto build = loader.PrepareText(R"({"objects": [{"name": "G", "components": [
        {"type": "LevelController"},
        {"type": "EventHost", "bindings": {"events": [
          {"event": "Shown", "target": "/G", "component": "LevelController", "method": "AddCoins", "args": [1, "shown"]}]}}]}]})",
                                    "s.json", nullptr, &error);
    ASSERT_TRUE(build) << error;
    build(engine);
    auto* host = Find("/G")->GetComponent<EventHost>();
    // An assertion that stops the test, because the lines below index the first call.
    ASSERT_EQ(host->calls.size(), 1u);
    EXPECT_EQ(host->calls[0].event, "Shown");
    EXPECT_EQ(host->calls[0].label, "LevelController.AddCoins");
    // The target and arguments were bound during loading, so Run needs only the engine. It reports
    // failure by its return value and the error text.
    ASSERT_TRUE(host->calls[0].Run(engine, &error)) << error;
    EXPECT_EQ(Find("/G")->GetComponent<LevelController>()->coins, 1);
}

// The error is a fragment to be found anywhere after the file name, so a row can give just the
// part that matters.
struct BadScene {
    const char* text;
    const char* error;
};

TEST_F(SceneLoaderTest, RefusesEveryKindOfBadSceneWithItsOwnLineAndBuildsNothing) {
    // Positions in the messages count from 0, so objects[3].components[1] is the second component
    // of the fourth object, but arguments count from 1. The long type name shows the cut at 40
    // characters, counted before escaping: "Button" is 6, the newline 1, and 33 of the 40 digits
    // follow before the closing quote and the dots.
    const BadScene cases[] = {
        {R"([1, 2])", "a scene is an object with \"objects\""},
        {R"({"objects": {}})", "\"objects\" must be an array"},
        {R"({"objects": [], "extra": 1})", "unknown field \"extra\" (fields: objects)"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "objects[0]: unknown field \"colour\" (fields: name, active, position"},
        {R"({"objects": [{"name": ""}]})", "objects[0]: \"name\" must be a non-empty string, not string \"\""},
        {R"({"objects": [{"name": "A/B"}]})", "objects[0]: the name \"A/B\" contains '/'"},
        // Names from the file are quoted as JSON texts and cut short, so a message stays one short line.
        {R"({"objects": [{"name": "A\n/B"}]})", "objects[0]: the name \"A\\n/B\" contains '/'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Text", "fields": {"te\u001bxt\n": 1}}]}]})",
         "objects[0].components[0]: unknown field \"te\\u001bxt\\n\" of Text"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button\n0123456789012345678901234567890123456789"}]}]})",
         "objects[0].components[0]: unknown component type \"Button\\n012345678901234567890123456789012\"..."},
        {R"({"objects": [{"name": "A", "active": "yes"}]})", "objects[0]: \"active\" must be true or false, not string \"yes\""},
        {R"({"objects": [{"name": "A", "position": [1]}]})",
         "objects[0]: \"position\": expected [x, y] or [x, y, z] of numbers, got array"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Buton"}]}]}]})",
         "objects[0].children[0].components[0]: unknown component type \"Buton\""},
        {R"({"objects": [{"name": "A", "components": [{"type": 7}]}]})",
         "objects[0].components[0]: \"type\" must be a component type name, not integer 7"},
        {R"({"objects": [{"name": "A", "components": [{"fields": {}}]}]})",
         "objects[0].components[0]: missing \"type\""},
        {R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D", "components": [{"type": "Canvas"}, {"type": "LevelController", "fields": {"coinz": 1}}]}]})",
         "objects[3].components[1]: unknown field \"coinz\" of LevelController"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LevelController", "fields": {"coins": "many"}}]}]})",
         "objects[0].components[0]: LevelController.coins: expected integer, got string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LevelController", "fields": {"mode": "Zen"}}]}]})",
         "objects[0].components[0]: LevelController.mode: unknown Mode \"Zen\" (expected Classic or Timed)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LevelController", "fields": {"coinCount": 1}}]}]})",
         "objects[0].components[0]: field \"coinCount\" of LevelController is read-only"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LevelController", "fields": {"panel": "/A/Nope"}}]}]})",
         "objects[0].components[0]: LevelController.panel: no object /A/Nope in this scene"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LevelController", "fields": {"hintButton": "/A"}}]}]})",
         "objects[0].components[0]: LevelController.hintButton: object /A has no Button"},
        {R"({"objects": [{"name": "A", "children": [{"name": "T"}], "components": [{"type": "LevelController", "fields": {"labels": ["/A/T"]}}]}]})",
         "objects[0].components[0]: LevelController.labels[0]: object /A/T has no Text"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "bindings": {"onClik": []}}]}]})",
         "objects[0].components[0]: unknown binding \"onClik\" of Button"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LevelController"}, {"type": "Button", "bindings": {"onClick": [
            {"target": "/A", "component": "LevelController", "method": "AddCoinz"}]}}]}]})",
         "objects[0].components[1].bindings.onClick[0]: LevelController has no operation \"AddCoinz\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "LevelController"}, {"type": "Button", "bindings": {"onClick": [
            {"target": "/B", "component": "LevelController", "method": "AddCoins", "args": [1, "x"]}]}}]}]})",
         "objects[0].components[1].bindings.onClick[0]: no object /B in this scene"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "bindings": {"onClick": [
            {"target": "/A", "component": "LevelController", "method": "AddCoins", "args": [1, "x"]}]}}]}]})",
         "objects[0].components[0].bindings.onClick[0]: object /A has no LevelController"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LevelController"}, {"type": "Button", "bindings": {"onClick": [
            {"target": "/A", "component": "LevelController", "method": "AddCoins", "args": ["1", "x"]}]}}]}]})",
         "objects[0].components[1].bindings.onClick[0]: LevelController.AddCoins: argument 1: expected integer, got string"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LevelController"}, {"type": "Button", "bindings": {"onClick": [
            {"target": "/A", "component": "LevelController", "method": "AddCoins"}]}}]}]})",
         "objects[0].components[1].bindings.onClick[0]: LevelController.AddCoins: takes 2 arguments, got 0"},
        {R"({"objects": [{"name": "A", "components": [{"type": "LevelController"}, {"type": "Button", "bindings": {"onClick": [
            {"target": "/A", "component": "LevelController", "method": "Open", "args": ["/Z"]}]}}]}]})",
         "objects[0].components[1].bindings.onClick[0]: LevelController.Open: argument 1: no object /Z in this scene"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "bindings": {"onClick": [
            {"component": "LevelController", "method": "AddCoins", "args": [1, "x"]}]}}]}]})",
         "objects[0].components[0].bindings.onClick[0]: LevelController has no static operation \"AddCoins\" (it needs a \"target\")"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "bindings": {"onClick": [
            {"component": "LevelController", "method": "Reset", "event": "Shown"}]}}]}]})",
         "objects[0].components[0].bindings.onClick[0]: \"event\" is only for event bindings, and onClick is not one"},
        {R"({"objects": [{"name": "A", "components": [{"type": "EventHost", "bindings": {"events": [
            {"component": "LevelController", "method": "Reset"}]}}]}]})",
         "objects[0].components[0].bindings.events[0]: missing \"event\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Button", "bindings": {"onClick": [
            {"component": "LevelController", "method": "Reset", "argz": []}]}}]}]})",
         "objects[0].components[0].bindings.onClick[0]: unknown field \"argz\""},
        {R"({"objects": [)", "syntax error"},
    };
    for (const BadScene& c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh for each row, so a message left by the row before cannot satisfy the checks.
        std::string error;
        EXPECT_FALSE(loader.PrepareText(c.text, "assets/scenes/game.json", &engine, &error));
        EXPECT_THAT(error, ::testing::StartsWith("assets/scenes/game.json: "));
        EXPECT_THAT(error, ::testing::HasSubstr(c.error));
        // Some rows put a line break inside a name, and it must come out escaped.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // Checked once after all rows: since nothing here ever calls a build, any object or component
    // in the engine would have come from preparing alone.
    EXPECT_TRUE(engine.roots().empty());
    EXPECT_TRUE(engine.components().empty());
}

// Every value of a good scene swapped for values of every other kind: each variant is refused with one line or
// builds cleanly, and none crashes or builds half a scene.
TEST_F(SceneLoaderTest, SurvivesEveryValueReplacedByEveryKind) {
    const json good = json::parse(kGameText);
    // -1 and 2.5 tell whole numbers from fractions, and "/Game" is a path that exists in the scene
    // while "x" is not a path, so a reference can meet both a string that resolves and one that
    // does not.
    const json kinds[] = {nullptr, true, -1, 2.5, "x", "/Game", json::array(), json::array({1}), json::object()};
    std::vector<json::json_pointer> pointers;
    // A lambda cannot name itself, so it receives itself as the first argument. Each container is
    // recorded before its contents, so the list starts with the empty pointer, and the whole
    // document gets replaced too.
    auto collect = [&](auto& self, const json& at, const json::json_pointer& where) -> void {
        pointers.push_back(where);
        if (at.is_object())
            for (const auto& [key, value] : at.items()) self(self, value, where / key);
        if (at.is_array())
            for (size_t i = 0; i < at.size(); ++i) self(self, at[i], where / i);
    };
    collect(collect, good, json::json_pointer());
    // Guards the walk itself: with few or no pointers the loop below would pass while testing
    // almost nothing.
    ASSERT_GT(pointers.size(), 80u);
    size_t refused = 0, built = 0;
    for (const auto& where : pointers) {
        for (const json& kind : kinds) {
            // Copied from the good scene each time, so a variant differs from it in one place
            // only.
            json variant = good;
            variant[where] = kind;
            std::string error;
            auto build = loader.PrepareJson(variant, "v.json", nullptr, &error);
            if (!build) {
                ++refused;
                EXPECT_THAT(error, ::testing::StartsWith("v.json: ")) << where.to_string();
                EXPECT_EQ(error.find('\n'), std::string::npos);
                continue;
            }
            ++built;
            // A new engine for each variant, so the root count below belongs to this build alone.
            Engine scratch;
            scratch.log().StartCapture();
            build(scratch);
            // The expected count is read from the variant, not the good scene, because "objects"
            // itself may be what was replaced.
            EXPECT_EQ(scratch.roots().size(), variant["objects"].size());
            // Stricter than Errors(): a captured line of any level fails, so whatever passes
            // preparation must also build without complaint.
            EXPECT_THAT(scratch.log().captured(), IsEmpty()) << where.to_string() << " = " << kind.dump();
        }
    }
    // A loader that refused everything, or accepted everything, could get through the loop; these
    // two counts rule that out.
    EXPECT_GT(refused, 0u);
    EXPECT_GT(built, 0u);
    EXPECT_TRUE(engine.roots().empty());
}

// A first scene is loaded so that there is something to lose; each failed load must then leave its
// object, its component and the active scene number as they were.
TEST_F(SceneLoaderTest, ABadSceneFileLeavesTheCurrentSceneInPlace) {
    assets.Write("splash.json", R"({"objects": [{"name": "Splash", "components": [{"type": "Canvas"}]}]})");
    SceneList scenes(registry, assets.root());
    scenes.Install(engine);
    std::string error;
    ASSERT_TRUE(engine.LoadScene(kSplashScene, &error)) << error;

    // Missing, unparseable, nested too deep, and one bad value deep inside an otherwise good file.
    const std::pair<std::string, std::string> bad[] = {
        {"", "assets/scenes/game.json: cannot be read ("},
        {"{\"objects\": [", "assets/scenes/game.json: "},
        {std::string(200, '[') + std::string(200, ']'), "assets/scenes/game.json: invalid JSON: nesting deeper than 64"},
        {std::string(kGameText).replace(std::string(kGameText).find("\"coins\": 3"), 10, "\"coins\": 3.5"),
         "assets/scenes/game.json: objects[0].components[1]: LevelController.coins: expected integer, got number 3.5"},
    };
    // An empty text stands for a missing file. The nested text has 200 brackets against a limit of
    // 64. The last text replaces the ten characters "coins": 3 with a 3.5, leaving the rest of the
    // good scene intact, so the refusal comes from one value inside a file that parses.
    for (const auto& [text, expected] : bad) {
        SCOPED_TRACE(expected);
        // Removes the previous round's file, which the missing-file case depends on. In the first
        // round there is nothing to remove, and that is not an error.
        std::filesystem::remove(assets.root() / "scenes" / "game.json");
        if (!text.empty()) assets.Write("game.json", text);
        EXPECT_FALSE(engine.LoadScene(kGameScene, &error));
        EXPECT_THAT(error, ::testing::StartsWith(expected));
        // Stops the test if the count is wrong, because the next line reads the first root.
        ASSERT_EQ(engine.roots().size(), 1u);
        EXPECT_EQ(engine.roots()[0]->name(), "Splash");
        EXPECT_EQ(engine.activeScene(), kSplashScene);
    }
    // The one component is the Canvas of the splash scene; a component left over from any of the
    // failed loads would raise the count.
    EXPECT_EQ(engine.components().size(), 1u);
}

}  // namespace
}  // namespace engine
