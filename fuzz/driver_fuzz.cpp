// Feeds arbitrary bytes to the headless driver as a script, one command a line, on the game's runtime with the
// scripted services. Whatever a line holds, the driver answers it with exactly one JSON line, {"ok":true,...} or
// {"ok":false,"error":"<one line>"}, and neither the driver nor the game under it may crash.
//
// A boot costs as much as hundreds of commands, so a script that boots plays from the start in a session of its
// own, as the driver plays it, while one that does not plays on in a session booted once with the defaults (and
// booted again after a quit), where its commands reach a game that is running. Frames cost real time too: an input
// plays at most kFrameBudget of them, a "frames" command asking for more being cut down to what is left (the
// driver's own cap, a day of frames, would make every such input a time-out).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "app/driver/Session.h"
#include "engine/json/ParseJson.h"
#include "fuzz/FuzzRuntime.h"

namespace {

constexpr int64_t kFrameBudget = 120;
constexpr size_t kMaxCommands = 64;

// The line as the driver skips it: blank once spaces, tabs and carriage returns are trimmed, or a '#' comment.
bool Skipped(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos || line[first] == '#';
}

std::string_view NextLine(std::string_view& script) {
    const size_t newline = script.find('\n');
    const std::string_view line = script.substr(0, newline);
    script = newline == std::string_view::npos ? std::string_view() : script.substr(newline + 1);
    return line;
}

std::optional<nlohmann::json> Command(std::string_view line) {
    std::string error;
    auto command = engine::ParseJson(line, engine::kDefaultJsonDepth, &error);
    if (!command || !command->is_object()) return std::nullopt;
    return command;
}

bool Boots(std::string_view script) {
    while (!script.empty()) {
        const std::string_view line = NextLine(script);
        if (Skipped(line)) continue;
        const auto command = Command(line);
        return command && command->value("do", nlohmann::json()) == "boot";
    }
    return false;
}

// The line with its "frames" count cut to the frames left, which it then takes from.
std::string WithinBudget(std::string_view line, int64_t& left) {
    auto command = Command(line);
    if (!command || command->value("do", nlohmann::json()) != "frames") return std::string(line);
    const auto n = command->find("n");
    int64_t asked = 1;
    if (n != command->end()) {
        if (!n->is_number_integer()) return std::string(line);  // refused by the driver
        asked = n->get<int64_t>();
    }
    if (asked <= left) {
        left -= std::max<int64_t>(asked, 0);
        return std::string(line);
    }
    (*command)["n"] = left;
    left = 0;
    return command->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// One reply line: a JSON object with "ok", and a one-line "error" when it is false.
bool OneReply(std::string_view written) {
    if (written.empty() || written.back() != '\n' || written.find('\n') != written.size() - 1) return false;
    const auto reply = Command(written.substr(0, written.size() - 1));
    if (!reply) return false;
    const auto ok = reply->find("ok");
    if (ok == reply->end() || !ok->is_boolean()) return false;
    if (ok->get<bool>()) return true;
    const auto why = reply->find("error");
    return why != reply->end() && why->is_string() && !why->get_ref<const std::string&>().empty();
}

// Plays the script's lines on the session, checking each reply; whether the session ended.
bool Play(app::Session& session, std::ostringstream& out, std::string_view script) {
    int64_t frames = kFrameBudget;
    for (size_t commands = 0; commands < kMaxCommands && !script.empty();) {
        const std::string line = WithinBudget(NextLine(script), frames);
        out.str("");
        const bool goesOn = session.HandleLine(line);
        const std::string written = out.str();
        if (Skipped(line) ? !written.empty() : !OneReply(written)) std::abort();
        if (!goesOn) return true;
        if (!Skipped(line)) ++commands;
    }
    return session.ended();
}

// The session booted once, that scripts without a boot play on.
struct Warm {
    fuzz::FuzzRuntime game;
    std::ostringstream out;
    std::unique_ptr<app::Session> session;

    app::Session& Ready() {
        if (!session) {
            session = std::make_unique<app::Session>(game.Ready().runtime(), out);
            session->HandleLine(R"({"do":"boot"})");
        }
        return *session;
    }
    void Ended() {
        session.reset();
        game.Renew();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    if (!Boots(script)) {
        static Warm warm;
        if (Play(warm.Ready(), warm.out, script) || warm.game.engine().hasQuit()) warm.Ended();
        return 0;
    }
    fuzz::FuzzRuntime& game = fuzz::FuzzRuntime::Shared();
    std::ostringstream out;
    bool ended = false;
    {
        app::Session session(game.runtime(), out);
        ended = Play(session, out, script);
    }
    if (ended || game.engine().hasQuit()) {
        game.Renew();
        return 0;
    }
    game.Clear();
    engine::PreferenceStore& store = game.Ready().runtime().store();
    if (!store.Entries().empty()) {
        store.DeleteAll();
        store.Save();
    }
    return 0;
}
