#pragma once
// The game's runtime as a test or a benchmark plays it: made on a private data folder (removed afterwards) with the
// shipped assets, the scripted services and the runtime's own headless backend, whose recording renderer keeps what
// the last frame drew. It is played as a front end plays it (Frames and Tap through the seam; Idle and Settle as the
// desktop's loop runs while nobody touches it) or as the driver does (Do and Play: JSON lines through one driver
// session of this runtime).
//
//   test::GameRuntime game;                          // throws, with the reason, when the runtime cannot start
//   game.Boot();                                     // or game.Do({{"do", "boot"}, {"scene", 1}})
//   game.Tap(*game.Find("/Canvas/MainMenu/PlayButton"));
//   game.Frames(40);
//   game.drawn().Find("/Canvas/Gameplay/HUD/Coins/CoinsText", engine::DrawItem::Kind::Text);
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/driver/RefResolver.h"
#include "app/driver/Session.h"
#include "app/runtime/Runtime.h"
#include "engine/backend/InputEvent.h"
#include "engine/platform/TempFolder.h"
#include "tests/support/TempFolder.h"

namespace test {

class GameRuntime {
public:
    // The scripted services on the shipped assets; a test changes what it needs before making the runtime.
    static app::RuntimeSettings Settings() {
        app::RuntimeSettings settings;
        settings.services = app::RuntimeSettings::Services::Scripted;
        settings.assetsDir = KALIMOR_SOURCE_ASSETS;
        return settings;
    }

    // The desktop's own services (the sandbox store or none, the house adverts, the sponsor data on file) on a data
    // folder the caller keeps, whose settings.json may change them.
    static app::RuntimeSettings DesktopSettings(const std::filesystem::path& dataDir) {
        app::RuntimeSettings settings = Settings();
        settings.services = app::RuntimeSettings::Services::Desktop;
        settings.dataDir = dataDir;
        return settings;
    }

    // The data folder is this object's own unless the settings name one.
    explicit GameRuntime(app::RuntimeSettings settings = Settings()) {
        if (settings.dataDir.empty()) settings.dataDir = data_.path();
        std::string error;
        runtime_ = app::Runtime::Create(std::move(settings), &error);
        if (!runtime_) throw std::runtime_error("the runtime did not start: " + error);
        if (!runtime_->headless()) throw std::runtime_error("the runtime runs on a backend a test cannot drive");
    }
    GameRuntime(const GameRuntime&) = delete;
    GameRuntime& operator=(const GameRuntime&) = delete;

    app::Runtime& runtime() { return *runtime_; }
    engine::Engine& engine() { return runtime_->engine(); }
    engine::HeadlessBackend& backend() { return *runtime_->headless(); }
    // What the last drawn frame drew, in draw order.
    const engine::RecordingRenderer& drawn() { return backend().renderer(); }
    const std::filesystem::path& dataDir() const { return data_.path(); }

    // Boots the request's scene (the game scene by default); throws with the reason when it cannot load.
    void Boot(const app::BootRequest& request = {}) {
        std::string error;
        if (!runtime_->Boot(request, &error)) throw std::runtime_error("the scene did not boot: " + error);
    }

    // Frames as a front end runs them: the clock moves, then the host drains the input and runs one frame.
    void Frames(int n, double seconds = 1.0 / 60) {
        for (int i = 0; i < n; ++i) {
            backend().clock().Advance(seconds);
            runtime_->host().RunFrame();
        }
    }
    // Plays `seconds` of the clock as the desktop runs the game while nobody touches it: a frame at once while
    // something moves, one when the host says it is due (a timed wait, a delayed call), and otherwise one at each
    // idle poll (engine::Host::kIdlePollSeconds), which looks at the services' answers. How many frames the game
    // wanted, the polls not counted: 0 for a screen at rest, about 60 a second while something moves.
    int Idle(double seconds) {
        constexpr double kFrame = 1.0 / 60;
        int wanted = 0;
        for (double left = seconds; left > 1e-9;) {
            runtime_->host().PumpInput();
            const double due = runtime_->host().FrameDueIn();
            const bool wants = due <= engine::Host::kIdlePollSeconds;
            const double step = due <= 0 ? kFrame : wants ? due : engine::Host::kIdlePollSeconds;
            if (step > left + 1e-9) {
                backend().clock().Advance(left);  // the next frame takes it in, as the desktop's would
                break;
            }
            Frames(1, step);
            left -= step;
            if (wants) ++wanted;
        }
        return wanted;
    }
    // Frames as the desktop runs them while nobody touches the game: the next one at once while something moves,
    // at the time the host says it is due otherwise (a timed wait, a delayed call); at most `limit`. Whether it came
    // to rest: no frame is due until input or a service's answer comes.
    bool Settle(int limit) {
        for (int i = 0; i < limit && !AtRest(); ++i) {
            const double due = runtime_->host().FrameDueIn();
            Frames(1, due > 0 ? due : 1.0 / 60);
        }
        return AtRest();
    }
    // Whether no frame is due until input or an answer comes, once the input already given has been taken in.
    bool AtRest() {
        runtime_->host().PumpInput();
        return std::isinf(runtime_->host().FrameDueIn());
    }
    // What keeps the game from resting, one line each (engine::Engine::WhatMoves).
    std::string WhatMoves() const {
        std::string lines;
        for (const std::string& line : runtime_->engine().WhatMoves()) lines += "\n  " + line;
        return lines;
    }

    // The object a driver REF names ("/Canvas/MainMenu", "//Title", "LevelController"), or null.
    engine::SceneObject* Find(std::string_view ref) {
        const app::RefResolver resolver(runtime_->engine(), runtime_->registry());
        app::RefTarget target;
        std::string error;
        return resolver.Resolve(ref, target, &error) ? target.object : nullptr;
    }
    // A tap on the object, through the input source; it lands at the next frame.
    void Tap(engine::SceneObject& object) {
        engine::InputEvent tap = engine::InputEvent::Of(engine::InputEvent::Kind::Tap);
        tap.target = object.handle();
        backend().input().Push(std::move(tap));
    }

    // The driver session of this runtime, made at first use.
    app::Session& session() {
        if (!session_) session_ = std::make_unique<app::Session>(*runtime_, out_);
        return *session_;
    }
    // Plays the lines on the session; the replies they produced, in order.
    std::vector<nlohmann::json> Play(std::initializer_list<std::string_view> lines) {
        const size_t before = out_.str().size();
        for (std::string_view line : lines) session().HandleLine(line);
        std::vector<nlohmann::json> replies;
        std::istringstream in(out_.str().substr(before));
        for (std::string line; std::getline(in, line);) replies.push_back(nlohmann::json::parse(line));
        return replies;
    }
    // One command on the session; its reply (null when there was none, as after the session ended).
    nlohmann::json Do(const nlohmann::json& command) {
        const std::string line = command.dump();
        std::vector<nlohmann::json> replies = Play({line});
        return replies.empty() ? nlohmann::json() : std::move(replies.back());
    }

private:
    // Declared first, so that the runtime (and its store) is gone before the folder is removed.
    engine::TempFolder data_ = NewTempFolder("kalimor-runtime-");
    std::unique_ptr<app::Runtime> runtime_;
    std::ostringstream out_;
    std::unique_ptr<app::Session> session_;
};

}  // namespace test
