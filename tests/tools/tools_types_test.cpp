/*
 * Checks the tools registration from the outside, through the same registry lookups that scenes
 * and the driver use. Each test gets a new fixture, with its own engine, clip library and
 * registry, so a scheduler or host made by one test is not seen by the next. The first test looks
 * at types and enumeration values alone; the others read static properties by name, which run
 * against the live engine and give JSON values back.
 */
#include "tools/ToolsTypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "tools/events/EventManagerTools.h"
#include "tools/events/Timer_DeltaTimeEventEntry.h"
#include "tools/routines/IEnumeratorTools.h"

namespace CorvelTools {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

class ToolsTypesTest : public ::testing::Test {
protected:
    // The resource list names clips, an asset kind of the engine's audio types, which applications register too.
    ToolsTypesTest() {
        engine::RegisterAudioTypes(registry, clips);
        RegisterToolsTypes(registry);
    }
    // Members are built in this order before the constructor body uses them and destroyed in
    // reverse, so the registry goes before the clip library it was registered with.
    engine::Engine engine;
    engine::AudioClipLibrary clips;
    engine::Registry registry;
};

TEST_F(ToolsTypesTest, RegistersTheComponentsAndTheirEnumerations) {
    EXPECT_THAT(registry.Problems(), IsEmpty());
    for (const char* name : {"EventManagerTools", "IEnumeratorTools", "NetworkManager", "AudioManager", "ResourcesTools"}) {
        SCOPED_TRACE(name);
        const engine::ComponentTypeInfo* type = registry.Find(name);
        ASSERT_NE(type, nullptr);
        EXPECT_NE(registry.Create(*type), nullptr);  // a scene may place one
    }
    // ValueOf answers with a pointer, null for an unknown name, hence the ASSERT before each
    // dereference. The numbers pin the enumerators' values.
    const int64_t* unscaled = registry.slots().Enum(typeid(EventTimeMode)).ValueOf("Unscaled");
    ASSERT_NE(unscaled, nullptr);
    EXPECT_EQ(*unscaled, 1);
    const int64_t* fixed = registry.slots().Enum(typeid(IEnumeratorTools::TimerIteration)).ValueOf("FixedUnscaledDeltaTime");
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(*fixed, 3);
    const int64_t* after = registry.slots().Enum(typeid(IEnumeratorTools::CallOrder)).ValueOf("After");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(*after, 1);
}

TEST_F(ToolsTypesTest, SchedulerClockAndCountAreReadableButTheClockIsNotWritable) {
    auto timer = std::make_shared<Timer_DeltaTimeEventEntry>();
    // Long enough to outlast the frame: one step of 0.25 s brings the progress to 0.25 / 10 =
    // 0.025, so the event is still held and entriesCount reads 1.
    timer->duration = 10;
    EventManagerTools::StartEvent(engine, timer);
    engine.RunFrame(0.25);

    nlohmann::json value;
    std::string error;
    ASSERT_TRUE(registry.GetStatic(engine, "EventManagerTools", "deltaTime", &value, &error)) << error;
    EXPECT_FLOAT_EQ(value.get<float>(), 0.25f);
    ASSERT_TRUE(registry.GetStatic(engine, "EventManagerTools", "entriesCount", &value, &error)) << error;
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(registry.GetStatic(engine, "EventManagerTools", "Instance", &value, &error)) << error;
    EXPECT_EQ(value, "/EventManagerTools");

    EXPECT_FALSE(registry.SetStatic(engine, "EventManagerTools", "time", 5.0, nullptr, &error));
    EXPECT_THAT(error, HasSubstr("read-only"));
    // The refused write left the scheduler's copy as the single frame set it.
    EXPECT_FLOAT_EQ(EventManagerTools::Static(engine).time, 0.25f);
}

TEST_F(ToolsTypesTest, RoutineHostIsReachableByName) {
    nlohmann::json value;
    std::string error;
    // No host exists yet; reading the property makes it. The answer is the path of its scene
    // object, whose name has a space that the type name lacks.
    ASSERT_TRUE(registry.GetStatic(engine, "IEnumeratorTools", "Instance", &value, &error)) << error;
    EXPECT_EQ(value, "/IEnumerator Tools");
}

}  // namespace
}  // namespace CorvelTools
