/*
 * Checks how animator controllers get from JSON into memory: the shipped ones must load, bad texts
 * must be refused with one line that names the entry, and a folder of mixed files must still give
 * its good controllers. AnimatorController::FromJson takes an already parsed text, while
 * AnimatorControllerLibrary finds files by name and keeps what it has loaded. Both are given the
 * fixture's event call resolver, which checks direct calls against the registry, so a call to an
 * unregistered component or operation fails at load and not when its event fires.
 */
#include "engine/anim/AnimatorController.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "tests/engine/anim/AnimTestSupport.h"
#include "tests/support/TempFolder.h"

namespace engine::test {
namespace {

using AnimatorControllerTest = AnimFixture;

// The list is compared in full and in order, so a controller added to or taken from
// assets/animators must be entered here too, in its alphabetical place.
TEST_F(AnimatorControllerTest, EveryAuthoredControllerLoads) {
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"bounce", "coin_panel", "fade_in", "helping_hand", "popup", "screen"}));
    for (const std::string& problem : library.LoadAll()) ADD_FAILURE() << problem;

    auto screen = Authored("screen");
    ASSERT_TRUE(screen);
    // Parameters are answered as an index, so 0 is a valid find and a negative number is not one.
    // The animator tests set these three by name.
    for (const char* name : {"In", "Out", "IsWideScreen"}) EXPECT_GE(screen->FindParameter(name), 0) << name;
    EXPECT_EQ(screen->states()[static_cast<size_t>(screen->defaultState())].name, "Idle");
    // The slide timings in animator_test.cpp rest on this length: 0.4 s is 24 frames of 1/60 s,
    // and checks there are placed at frames 23 and 24.
    EXPECT_DOUBLE_EQ(screen->states()[static_cast<size_t>(screen->FindState("In"))].clip.duration, 0.4);
    // The coin panel test binds its call to this event name; if the file renamed it, that binding
    // would wait for an event that never comes.
    EXPECT_TRUE(Authored("coin_panel")->HasEvent("Shown"));
}

// One line naming the file and the entry, for each kind of mistake.
TEST_F(AnimatorControllerTest, BadControllersAreRefusedWithTheirEntryNamed) {
    // text must be well-formed JSON, since the loop parses it before FromJson sees it and a syntax
    // error would throw there. message need only be the start of the expected error.
    struct Case {
        const char* text;
        const char* message;
    };
    // Where a text holds more than one mistake, the message also fixes which check comes first:
    // the text with "state" lacks "states" as well, yet the unknown field is what gets reported.
    // Of the long defaultState name 40 characters are kept, counted before escaping (B, CR, LF, B
    // and 36 digits), and the last 4 digits give way to the dots.
    const Case cases[] = {
        {R"([])", "test.json: expected a JSON object, got array"},
        {R"({"states": []})", "test.json: \"states\" must be a non-empty array of states, not empty array"},
        {R"({"state": [{"name": "A"}]})", "test.json: unknown field \"state\" (fields: description, parameters, defaultState, states, transitions)"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "test.json: states[1]: state \"A\" is declared twice"},
        // Names from the file are quoted as JSON texts and cut short, so a message stays one short line.
        {R"({"states": [{"name": "A", "events": [{"time": 0, "evnet\nx": "E"}]}]})",
         "test.json: states[0].events[0]: unknown field \"evnet\\nx\" (fields: time, event, component, method, args)"},
        {R"({"states": [{"name": "A"}], "defaultState": "B\r\nB0123456789012345678901234567890123456789"})",
         "test.json: defaultState: no state \"B\\r\\nB012345678901234567890123456789012345\"..."},
        {R"({"states": [{"name": "any"}]})", "test.json: states[0].name: \"any\" is reserved"},
        {R"({"states": [{"name": "A", "duration": -1}]})", "test.json: states[0]: \"duration\" must be seconds from 0 to 3600, not integer -1"},
        {R"({"states": [{"name": "A", "loop": true}]})", "test.json: states[0].loop: a looping state needs a duration above 0"},
        {R"({"states": [{"name": "A", "duration": 1, "tracks": [{"property": "scale", "keys": []}]}]})",
         "test.json: states[0].tracks[0]: \"keys\" must be a non-empty array of keys, not empty array"},
        {R"({"states": [{"name": "A", "duration": 1, "tracks": [{"property": "colour", "keys": [{"time": 0, "value": 1}]}]}]})",
         "test.json: states[0].tracks[0].property: unknown property \"colour\""},
        {R"({"states": [{"name": "A", "duration": 1, "tracks": [{"property": "scale", "keys": [
            {"time": 0, "value": 1}, {"time": 0.5, "value": 2}, {"time": 0.5, "value": 1}]}]}]})",
         "test.json: states[0].tracks[0].keys[2].time: key times must increase"},
        {R"({"states": [{"name": "A", "duration": 1, "tracks": [{"property": "scale", "keys": [{"time": 2, "value": 1}]}]}]})",
         "test.json: states[0].tracks[0].keys[0].time: outside the state's duration (0 to 1)"},
        {R"({"states": [{"name": "A", "duration": 1, "tracks": [{"property": "position", "keys": [
            {"time": 0, "value": [1, 2]}, {"time": 1, "value": [1, 2, 3]}]}]}]})",
         "test.json: states[0].tracks[0].keys[1].value: every key of a track must give the same components"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "opacity", "keys": [{"time": 0, "value": 1.5}]}]}]})",
         "test.json: states[0].tracks[0].keys[0].value: expected an opacity from 0 to 1"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "active", "keys": [{"time": 0, "value": false}]}]}]})",
         "test.json: states[0].tracks[0].path: an active track needs a child path"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "scale", "path": "../Other", "keys": [{"time": 0, "value": 1}]}]}]})",
         "test.json: states[0].tracks[0].path: \"../Other\" is not a path of child names"},
        {R"({"states": [{"name": "A", "events": [{"time": 0}]}]})",
         "test.json: states[0].events[0]: an event needs an \"event\" name or a direct call"},
        {R"({"states": [{"name": "A", "duration": 1, "events": [{"time": 0.5, "event": "x"}, {"time": 0.2, "event": "y"}]}]})",
         "test.json: states[0].events[1].time: event times must not decrease"},
        {R"({"states": [{"name": "A", "events": [{"time": 0, "component": "Nope", "method": "Hit"}]}]})",
         "test.json: states[0].events[0]: unknown component type \"Nope\""},
        {R"({"states": [{"name": "A", "events": [{"time": 0, "component": "AnimProbe", "method": "Miss"}]}]})",
         "test.json: states[0].events[0]: AnimProbe has no operation \"Miss\""},
        {R"({"states": [{"name": "A", "events": [{"time": 0, "component": "AnimProbe", "method": "Add", "args": ["five"]}]}]})",
         "test.json: states[0].events[0]: AnimProbe.Add: argument 1: expected integer"},
        {R"({"states": [{"name": "A", "events": [{"time": 0, "component": "AnimProbe", "method": "Add"}]}]})",
         "test.json: states[0].events[0]: AnimProbe.Add: takes 1 argument, got 0"},
        {R"({"states": [{"name": "A", "events": [{"time": 0, "method": "Hit"}]}]})",
         "test.json: states[0].events[0]: a direct call needs both \"component\" and \"method\""},
        {R"({"parameters": [{"name": "T", "type": "trigger"}, {"name": "T", "type": "bool"}], "states": [{"name": "A"}]})",
         "test.json: parameters[1]: parameter \"T\" is declared twice"},
        {R"({"parameters": [{"name": "T", "type": "int"}], "states": [{"name": "A"}]})",
         "test.json: parameters[0]: \"type\" must be \"trigger\" or \"bool\", not string \"int\""},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "test.json: defaultState: no state \"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "test.json: transitions[0].to: no state \"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "test.json: transitions[0]: needs conditions or an exit time"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitTime": 1, "duration": 0.25}]})",
         "test.json: transitions[0]: \"duration\" must be 0 (transitions are instant; crossfades are not supported)"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "exitTime": 1, "canTransitionToSelf": true}]})",
         "test.json: transitions[0].canTransitionToSelf: applies to transitions from \"any\" state only"},
        {R"({"parameters": [{"name": "T", "type": "trigger"}], "states": [{"name": "A"}],
            "transitions": [{"from": "any", "to": "A", "conditions": [{"parameter": "U"}]}]})",
         "test.json: transitions[0].conditions[0].parameter: no parameter \"U\""},
        {R"({"parameters": [{"name": "T", "type": "trigger"}], "states": [{"name": "A"}],
            "transitions": [{"from": "any", "to": "A", "conditions": [{"parameter": "T", "equals": false}]}]})",
         "test.json: transitions[0].conditions[0].equals: \"T\" is a trigger"},
        {R"({"parameters": [{"name": "B", "type": "bool"}], "states": [{"name": "A"}],
            "transitions": [{"from": "any", "to": "A", "conditions": [{"parameter": "B"}]}]})",
         "test.json: transitions[0].conditions[0].equals: \"B\" is a boolean"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto controller = AnimatorController::FromJson(nlohmann::json::parse(c.text), "test", "test.json", calls, &error);
        EXPECT_FALSE(controller);
        // rfind with position 0 can match only at the very start, so this is a prefix test: text
        // after the expected part is allowed, anything before it is not.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
        // Names taken from the file may hold line breaks, as the misspelt event field above does;
        // they must come out escaped or the message would be split.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }

    std::string error;
    // Hit is a registered operation without arguments, so with the resolver this text would load.
    // The null resolver alone makes it fail, and with a message rather than a crash.
    EXPECT_FALSE(AnimatorController::FromJson(
        nlohmann::json::parse(R"({"states": [{"name": "A", "events": [{"time": 0, "component": "AnimProbe", "method": "Hit"}]}]})"),
        "test", "test.json", nullptr, &error));
    EXPECT_EQ(error, "test.json: states[0].events[0]: direct calls need the component registry, and none was given");
}

TEST_F(AnimatorControllerTest, TheLibraryNamesBadFilesAndKeepsTheGoodOnes) {
    const TempFolder dir = ::test::NewTempFolder("kalimor-anim-");
    // The stream is a temporary that closes at the end of the statement, so each file is complete
    // on disk before the library opens it.
    auto write = [&](const char* name, const char* text) { std::ofstream(dir / name) << text; };
    write("good.json", R"({"states": [{"name": "A"}]})");
    write("broken.json", R"({"states": [{"name": "A"})");
    write("wrong.json", R"({"states": [{"name": "A", "duration": "long"}]})");
    // The second argument is the folder name used in messages: the files are read from the
    // temporary folder, yet the errors say assets/animators, which keeps the expected texts the
    // same on each run.
    AnimatorControllerLibrary folder(dir.path(), "assets/animators", calls);

    const std::vector<std::string> problems = folder.LoadAll();
    ASSERT_EQ(problems.size(), 2u);
    // Problems are expected in the order of the file names, broken before wrong. Only the file
    // part is compared here, as the rest describes the syntax error.
    EXPECT_EQ(problems[0].rfind("assets/animators/broken.json: ", 0), 0u) << problems[0];
    EXPECT_EQ(problems[1], "assets/animators/wrong.json: states[0]: \"duration\" must be seconds from 0 to 3600, not string \"long\"");

    std::string error;
    EXPECT_TRUE(folder.Find("good", &error));
    // Find hands out shared pointers, so equality here means the same object and not merely equal
    // contents.
    EXPECT_EQ(folder.Find("good", &error), folder.Find("good", &error)) << "loaded once, then shared";
    EXPECT_FALSE(folder.Find("wrong", &error));
    EXPECT_EQ(error, problems[1]) << "a bad file stays refused";
    EXPECT_FALSE(folder.Find("missing", &error));
    EXPECT_EQ(error, "no animator controller \"missing\" (assets/animators/missing.json does not exist)");
    // A name is not a path: this one is turned down for its form, with a message other than the
    // one for an absent file.
    EXPECT_FALSE(folder.Find("../animators/good", &error));
    EXPECT_EQ(error, "\"../animators/good\" is not an animator controller name");
}

}  // namespace
}  // namespace engine::test
