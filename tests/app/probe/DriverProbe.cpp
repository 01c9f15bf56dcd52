/*
 * Makes the test components reachable by name from driver scripts. RegisterProbe fills the
 * runtime's registry and plants a sampler object, which appends to a list that the "inputSeen"
 * property reads back. That list and the singleton's handle sit behind shared pointers captured by
 * the registered lambdas, so they outlive the call that made them. The lambdas also hold plain
 * references to the engine and the pointer dispatcher, which must therefore outlive any use of the
 * registry.
 */
#include "tests/app/probe/DriverProbe.h"

#include <memory>
#include <stdexcept>

#include "app/runtime/Runtime.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/Text.h"

namespace app::test {

void DriverProbe::Fail() { throw std::runtime_error("the probe was asked to fail"); }

// Leaves the events list alone; the "quit" entry comes from OnQuit.
void DriverProbe::QuitGame() { engine().RequestQuit(); }

void DriverProbe::OnQuit() {
    events.push_back("quit");
    // The session ends right after quitting, so the notification leaves a trace a test can read afterwards.
    engine().log().Info("DriverProbe on " + object().path() + " received the quit notification");
}

// Adds one entry per held input, so an idle frame adds none. With A and the pointer held in frame
// 3, the list gains "frame 3: A" and then "frame 3: pointer". Keys outside this list go
// unrecorded.
void InputSampler::OnLateFrame() {
    const std::string frame = "frame " + std::to_string(engine().clock().frameCount) + ": ";
    for (std::string_view key : {"Escape", "Return", "A"})
        if (input_.KeyHeld(key)) seen_->push_back(frame + std::string(key));
    if (input_.pointerHeld()) seen_->push_back(frame + "pointer");
}

void RegisterProbe(Runtime& runtime) {
    engine::Registry& registry = runtime.registry();
    registry.Enum<ProbeMood>("ProbeMood", {{"Calm", ProbeMood::Calm}, {"Busy", ProbeMood::Busy}, {"Asleep", ProbeMood::Asleep}});

    // What the keys and the pointer were in each frame, as "frame 3: Escape" and "frame 3: pointer", sampled after
    // the frame's updates, once its input was latched.
    auto seen = std::make_shared<std::vector<std::string>>();
    engine::Engine& engine = runtime.engine();
    engine::SceneObject& sampler = engine.CreateObject("ProbeInputSampler");
    // The sampler is created before any scene is loaded and has to survive the loads that follow,
    // or the record would stop at the first one.
    sampler.KeepAcrossSceneLoads();
    sampler.AddComponent<InputSampler>(runtime.input(), seen);

    // Shared, so that copies of the lambda below use the same handle. A handle captured by value
    // would be const inside the lambda and could not be filled on first use.
    auto singleton = std::make_shared<engine::Handle<ProbeSingleton>>();
    registry.Add<ProbeSingleton>()
        .Field("hits", &ProbeSingleton::hits)
        .StaticProperty("Instance", [singleton, &engine]() -> engine::Handle<ProbeSingleton> {
            // Reading Instance has a side effect: while the handle is empty, the read creates the
            // object.
            if (!*singleton) {
                engine::SceneObject& object = engine.CreateObject("ProbeSingleton");
                *singleton = object.AddComponent<ProbeSingleton>().handleAs<ProbeSingleton>();
            }
            return *singleton;
        });

    // "doubled" has a getter alone. The setter of "title" adds brackets, so setting "x" stores
    // "<x>" in label, which tells a write through the property from a write to the field. "Twice"
    // widens before it multiplies, so 2000000000 gives 4000000000 instead of overflowing an int.
    registry.Add<DriverProbe>()
        .Field("counter", &DriverProbe::counter)
        .Field("label", &DriverProbe::label)
        .Field("speed", &DriverProbe::speed)
        .Field("flag", &DriverProbe::flag)
        .Field("letter", &DriverProbe::letter)
        .Field("mood", &DriverProbe::mood)
        .Field("numbers", &DriverProbe::numbers)
        .Field("target", &DriverProbe::target)
        .Field("caption", &DriverProbe::caption)
        .Field("buttons", &DriverProbe::buttons)
        .Field("events", &DriverProbe::events)
        .Field("frames", &DriverProbe::frames)
        .Property("doubled", [](const DriverProbe& p) { return p.counter * 2; })
        .Property("title", [](const DriverProbe& p) { return p.label; },
                  [](DriverProbe& p, std::string value) { p.label = "<" + value + ">"; })
        .Operation("Bump", &DriverProbe::Bump)
        .Operation("Add", &DriverProbe::Add)
        .Operation("Fail", &DriverProbe::Fail)
        .Operation("QuitGame", &DriverProbe::QuitGame)
        .Operation("BumpLater", &DriverProbe::BumpLater)
        .Operation("Sum", [](DriverProbe&, int a, int b) { return a + b; })
        .Operation("PathOf", [](DriverProbe&, engine::SceneObject& object) { return object.path(); })
        .Operation("CaptionOf", [](DriverProbe&, engine::Text& text) { return text.text; })
        .Operation("Say", [](DriverProbe& p, std::string words) { p.label = std::move(words); })
        .StaticOperation("Twice", [](int n) { return 2 * static_cast<int64_t>(n); })
        .StaticProperty("inputSeen", [seen] { return *seen; })
        // The game switches the dispatcher off while it animates; scripts do it through this.
        .StaticProperty("pointerEnabled", [&pointer = runtime.pointer()] { return pointer.enabled; },
                        [&pointer = runtime.pointer()](bool enabled) { pointer.enabled = enabled; });
}

}  // namespace app::test
