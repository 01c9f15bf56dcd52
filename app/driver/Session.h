#pragma once
// The headless scenario driver: plays JSON Lines commands against a Runtime and writes exactly one JSON reply line per
// command, {"ok":true,...} or {"ok":false,"error":"..."}. A failed command changes nothing and the session goes on;
// the session ends at the end of the script, at `quit`, or when the game quits by itself during `frames`.
//
// The runtime runs on its own headless backend: the script's input goes through the scripted input source, frames
// through the manual clock, and `drawn` reads the recording renderer. With a canvas (`--render`) the frames are also
// drawn to pixels, which `screenshot` writes out.
#include <cstddef>
#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/driver/CommandFields.h"
#include "app/driver/RefResolver.h"
#include "app/runtime/Runtime.h"
#include "engine/backend/InputEvent.h"
#include "engine/backend/TeeRenderer.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/OffscreenCanvas.h"
#include "engine/log/Log.h"

namespace app {

class Session {
public:
    // Throws std::invalid_argument when the runtime has no headless backend of its own. `canvas` (may be null) must
    // outlive the session.
    Session(Runtime& runtime, std::ostream& out, engine::sdl::OffscreenCanvas* canvas = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Handles one script line (blank lines and '#' comments are skipped). False once the session has ended.
    bool HandleLine(std::string_view line);
    bool ended() const { return ended_; }

    // Plays every line of `in`; the exit status: 0 at its end or after a quit, 1 when the replies cannot be written.
    int Run(std::istream& in);

    // Log lines kept for the `log` verb between two reads; older ones are dropped past this.
    static constexpr size_t kMaxLogLines = 10000;

private:
    struct Reply {
        bool ok = true;
        nlohmann::json body = nlohmann::json::object();
        std::string rawValue;  // JSON text written as "value" as it is (a record in its own field order)
        std::string error;
    };
    using Handler = Reply (Session::*)(CommandFields& fields);
    struct Verb {
        std::string_view name;
        Handler handle;
    };
    static const Verb kVerbs[];

    static Reply Error(std::string message);
    static Reply Error(const CommandFields& fields) { return Error(fields.error()); }
    // An error reply naming the verb: "get: no object /Canvas/Nope".
    static Reply Refuse(CommandFields& fields, std::string message);
    Reply Handle(std::string_view line);
    void Write(const Reply& reply);
    void DrainLog();
    // Runs the quit notifications if the game asked to quit; true when it did.
    bool FinishQuitRequest(Reply& reply);

    Reply Boot(CommandFields& fields);
    // The boot command's optional fields into the request; the refusal when one is wrong.
    std::optional<Reply> ReadBootScreen(CommandFields& fields, BootRequest& request);
    std::optional<Reply> ReadBootLevels(CommandFields& fields, BootRequest& request);
    std::optional<Reply> ReadBootPrefs(CommandFields& fields, BootRequest& request);
    Reply Frames(CommandFields& fields);
    Reply Tap(CommandFields& fields);
    Reply Pointer(CommandFields& fields);
    Reply Key(CommandFields& fields);
    Reply Text(CommandFields& fields);
    Reply Focus(CommandFields& fields);
    Reply Pause(CommandFields& fields);
    Reply Quit(CommandFields& fields);
    Reply Call(CommandFields& fields);
    Reply Find(CommandFields& fields);
    Reply Get(CommandFields& fields);
    Reply Set(CommandFields& fields);
    Reply Record(CommandFields& fields);
    Reply Prefs(CommandFields& fields);
    Reply Log(CommandFields& fields);
    Reply Service(CommandFields& fields);
    Reply Drawn(CommandFields& fields);
    Reply Screenshot(CommandFields& fields);

    static engine::HeadlessBackend& HeadlessOf(Runtime& runtime);
    // What a drawn frame goes to: the recording renderer, and the canvas when there is one.
    engine::Renderer& Drawing();
    // A window event, applied now (between frames).
    void WindowEvent(engine::InputEvent::Kind kind);

    // The object a command's "target" names, or null with the error reply filled in.
    engine::SceneObject* Target(CommandFields& fields, const std::string& ref, Reply& failed) const;
    // The component of the command's "component" type on the object; null with the error reply filled in.
    engine::Component* ComponentOn(CommandFields& fields, engine::SceneObject& object, const std::string& type,
                                   Reply& failed) const;

    Runtime& runtime_;
    engine::HeadlessBackend& backend_;
    engine::sdl::OffscreenCanvas* canvas_;
    std::optional<engine::TeeRenderer> both_;  // the recording and the canvas, with a canvas
    std::ostream& out_;
    RefResolver refs_;
    bool booted_ = false;
    bool ended_ = false;
    bool outputFailed_ = false;
    std::deque<engine::LogLine> log_;
    size_t droppedLogLines_ = 0;
};

}  // namespace app
