#pragma once
// What the animator tests share: an engine with a registry that knows the engine widgets and a probe component whose
// operations animation events call, and the authored controllers of assets/animators.
#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/anim/RegistryEventCalls.h"
#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/EngineTypes.h"
#include "tests/support/ShippedAssets.h"

namespace engine::test {

// Counts the calls animation events make to it.
class AnimProbe : public Component {
public:
    static constexpr std::string_view kTypeName = "AnimProbe";
    int hits = 0;
    int sum = 0;
    Handle<Animator> disableOnHit;  // set: each hit disables that animator (an event that stops its own animator)

    void Hit() {
        ++hits;
        if (Animator* a = disableOnHit.Get()) a->SetEnabled(false);
    }
    void Add(int amount) { sum += amount; }
};


class AnimFixture : public ::testing::Test {
protected:
    AnimFixture() {
        RegisterEngineTypes(registry);
        registry.Add<AnimProbe>().Operation("Hit", &AnimProbe::Hit).Operation("Add", &AnimProbe::Add);
        RegisterAnimTypes(registry, library);
        engine.log().StartCapture();
    }

    std::shared_ptr<const AnimatorController> Controller(std::string_view text) {
        std::string error;
        auto controller = AnimatorController::FromJson(nlohmann::json::parse(text), "test", "test.json", calls, &error);
        EXPECT_TRUE(controller) << error;
        return controller;
    }

    std::shared_ptr<const AnimatorController> Authored(std::string_view name) {
        std::string error;
        auto controller = library.Find(name, &error);
        EXPECT_TRUE(controller) << error;
        return controller;
    }

    Animator& AnimatorOn(SceneObject& object, std::shared_ptr<const AnimatorController> controller) {
        Animator& animator = object.AddComponent<Animator>();
        animator.SetController(std::move(controller));
        return animator;
    }

    void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine.RunFrame(dt);
    }

    std::string ErrorLines() {
        std::string out;
        for (const LogLine& line : engine.log().TakeCaptured())
            if (line.level == LogLevel::Error) out += line.text + "\n";
        return out;
    }

    // The registry outlives the engine, whose components hold calls it prepared.
    Registry registry;
    std::shared_ptr<const EventCallResolver> calls = std::make_shared<RegistryEventCalls>(registry);
    AnimatorControllerLibrary library{::test::ShippedAssets() / "animators", "assets/animators", calls};
    Engine engine;
};

}  // namespace engine::test
