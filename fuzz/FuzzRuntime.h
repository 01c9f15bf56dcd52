#pragma once
// The game's runtime for fuzz targets that need the whole game around an input (every component type registered,
// the services, the scene list): made once per process on the shipped assets and the scripted services, on a data
// folder of its own, since making one per input would cost more than the input. Between inputs, Clear() puts the
// scene graph back as it was made: every object an input made goes, the kept ones included.
//
//   fuzz::FuzzRuntime& game = fuzz::FuzzRuntime::Shared();    // or a FuzzRuntime of the target's own, Ready()
//   ... load a scene, play frames ...
//   game.Clear();
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/runtime/Runtime.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/TempFolder.h"
#include "engine/scene/SceneLoader.h"

namespace fuzz {

class FuzzRuntime {
public:
    // The process's runtime, ready.
    static FuzzRuntime& Shared() {
        static FuzzRuntime shared;
        return shared.Ready();
    }

    FuzzRuntime() = default;
    FuzzRuntime(const FuzzRuntime&) = delete;
    FuzzRuntime& operator=(const FuzzRuntime&) = delete;

    // Makes the runtime if there is none: at first use, and after Renew().
    FuzzRuntime& Ready() {
        if (!runtime_) Make();
        return *this;
    }

    app::Runtime& runtime() { return *runtime_; }
    engine::Engine& engine() { return runtime_->engine(); }

    // Runs frames as a front end does: the clock moves, then the host takes the input in and runs one frame.
    void Frames(int n, double seconds = 1.0 / 60) {
        for (int i = 0; i < n && !engine().hasQuit(); ++i) {
            runtime_->headless()->clock().Advance(seconds);
            runtime_->host().RunFrame();
        }
    }

    // Destroys every object made since the runtime was made: the scene at once (an empty scene is loaded), the
    // objects kept across loads at the end of one more frame. The scene list is then the game's again. A runtime
    // that lost an object it was made with (an input may destroy any object) is made anew instead.
    void Clear() {
        for (const auto& root : initialRoots_) {
            if (!root.Get()) {
                Renew();
                return;
            }
        }
        engine::Engine& live = engine();
        live.SetSceneBuilder(1, [](int, std::string*) -> engine::SceneLoader::BuildStep {
            return [](engine::Engine&) {};
        });
        live.LoadScene(0);
        for (const auto& root : std::vector(live.roots())) {
            const bool initial = std::any_of(initialRoots_.begin(), initialRoots_.end(),
                                             [&](const auto& made) { return made.Get() == root.get(); });
            if (!initial) live.Destroy(*root);
        }
        Frames(1);
        runtime_->scenes().Install(live);
        live.log().TakeCaptured();
    }

    // The next Ready() makes a new runtime (after the game quit, which a runtime does once).
    void Renew() {
        runtime_.reset();
        data_.reset();
    }

private:
    void Make() {
        std::string error;
        data_ = engine::TempFolder::Create("kalimor-fuzz-", &error);
        if (!data_) Fail(error);
        app::RuntimeSettings settings;
        settings.services = app::RuntimeSettings::Services::Scripted;
        settings.assetsDir = KALIMOR_SOURCE_ASSETS;
        settings.dataDir = data_->path();
        runtime_ = app::Runtime::Create(std::move(settings), &error);
        if (!runtime_) Fail(error);
        // Not printed: millions of inputs would bury the fuzzer's own lines.
        runtime_->engine().log().ClearSinks();
        initialRoots_.clear();
        for (const auto& root : runtime_->engine().roots()) initialRoots_.push_back(root->handle());
    }

    [[noreturn]] static void Fail(const std::string& why) {
        std::fprintf(stderr, "fuzz: the runtime cannot start: %s\n", why.c_str());
        std::abort();
    }

    std::optional<engine::TempFolder> data_;  // before the runtime, so the store closes before its folder goes
    std::unique_ptr<app::Runtime> runtime_;
    std::vector<engine::Handle<engine::SceneObject>> initialRoots_;
};

}  // namespace fuzz
