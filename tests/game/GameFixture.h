#pragma once
// What a test of one of the game's components starts from: an engine with its log captured, and a preference store
// of its own in a fresh folder for GameServices to carry once the test installs them.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameServices.h"
#include "tests/support/ScriptedServices.h"
#include "tests/support/TempFolder.h"

namespace game::test {

class GameFixture : public ::testing::Test {
protected:
    GameFixture() { engine_.log().StartCapture(); }

    GameServices& Install() { return GameServices::Install(engine_, *store_, doubles_.bundle()); }
    // A new root object holding one new component.
    template <class T>
    T& Add(std::string name) {
        return engine_.CreateObject(std::move(name)).AddComponent<T>();
    }
    void Frame() { engine_.RunFrame(1.0 / 60); }
    // The error lines logged since the last call.
    std::vector<std::string> ErrorLines() {
        std::vector<std::string> out;
        for (const auto& line : engine_.log().TakeCaptured())
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        return out;
    }

    // Declared in the order they are made; the engine goes first, the folder last.
    const engine::TempFolder dir_ = ::test::NewTempFolder("kalimor-game-");
    const std::unique_ptr<engine::PreferenceStore> store_ = OpenStore(dir_);
    const ::test::ScriptedServices doubles_;  // the platform services Install hands the game
    engine::Engine engine_;

private:
    static std::unique_ptr<engine::PreferenceStore> OpenStore(const engine::TempFolder& dir) {
        std::string error;
        std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::Open(dir / "prefs.sqlite", &error);
        if (!store) throw std::runtime_error(error);
        return store;
    }
};

}  // namespace game::test
