// Feeds arbitrary bytes to the animator controller reader as the game reads assets/animators/*.json, with every
// component type registered for the events' direct calls. A controller is refused with one line or accepted with a
// state machine whose every index points inside it; an accepted one is then played on an object that has each
// object its tracks name, with every trigger set and every boolean flipped in turn, which may not crash either.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/RegistryEventCalls.h"
#include "engine/json/ParseJson.h"
#include "engine/ui/CanvasGroup.h"
#include "fuzz/FuzzRuntime.h"

namespace {

using engine::AnimatorController;

bool Consistent(const AnimatorController& controller) {
    const size_t states = controller.states().size(), parameters = controller.parameters().size();
    if (states == 0 || controller.defaultState() < 0 || static_cast<size_t>(controller.defaultState()) >= states)
        return false;
    for (const auto& transition : controller.transitions()) {
        if (transition.from != engine::AnimatorTransition::kAnyState &&
            (transition.from < 0 || static_cast<size_t>(transition.from) >= states))
            return false;
        if (transition.to < 0 || static_cast<size_t>(transition.to) >= states) return false;
        for (const auto& condition : transition.conditions)
            if (condition.parameter >= parameters) return false;
    }
    for (size_t state = 0; state < states; ++state) {
        for (const uint16_t index : controller.TransitionsFrom(static_cast<int>(state)))
            if (index >= controller.transitions().size()) return false;
        const auto& clip = controller.states()[state].clip;
        for (const auto& track : clip.tracks)
            if (track.keys.empty()) return false;
    }
    return true;
}

// The object a track's path names below `root`, made with every object on the way.
void MakePath(engine::Engine& engine, engine::SceneObject& root, std::string_view path) {
    engine::SceneObject* at = &root;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string name(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        engine::SceneObject* child = nullptr;
        for (const auto& c : at->children())
            if (c->name() == name) child = c.get();
        if (!child) {
            child = &engine.CreateObject(name, at);
            child->AddComponent<engine::CanvasGroup>();
        }
        at = child;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzRuntime& game = fuzz::FuzzRuntime::Shared();
    static const auto calls = std::make_shared<engine::RegistryEventCalls>(game.runtime().registry());
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::shared_ptr<const AnimatorController> controller;
    if (const auto document = engine::ParseJson(text, engine::kDefaultJsonDepth, &error))
        controller = AnimatorController::FromJson(*document, "fuzz", "fuzz.json", calls, &error);
    if (!controller) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();  // one line, always
        return 0;
    }
    if (!Consistent(*controller)) std::abort();

    engine::Engine& engine = game.engine();
    engine::SceneObject& root = engine.CreateObject("Animated");
    root.AddComponent<engine::CanvasGroup>();
    for (const auto& state : controller->states())
        for (const auto& track : state.clip.tracks) MakePath(engine, root, track.path);
    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetController(controller);
    game.Frames(2, 0.25);
    for (const auto& parameter : controller->parameters()) {
        if (parameter.kind == engine::ParameterKind::Trigger)
            animator.SetTrigger(parameter.name);
        else
            animator.SetBool(parameter.name, !animator.GetBool(parameter.name));
        game.Frames(2, 0.25);
    }
    root.SetActive(false);
    root.SetActive(true);
    game.Frames(1, 10);
    game.Clear();
    return 0;
}
