// Feeds arbitrary bytes to the headless driver as a script, one command a line, on the game's runtime with the
// scripted services. Whatever a line holds, the driver answers it with exactly one JSON line, {"ok":true,...} or
// {"ok":false,"error":"<one line>"}, and neither the driver nor the game under it may crash.
//
// Frames cost real time, so an input plays at most kFrameBudget of them: a "frames" command asking for more is cut
// down to what is left (the driver's own cap, a day of frames, would make every such input a time-out).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "app/driver/Session.h"
#include "engine/json/ParseJson.h"
#include "fuzz/FuzzRuntime.h"

namespace {

constexpr int64_t kFrameBudget = 120;
constexpr size_t kMaxLines = 64;

// The line as the driver skips it: blank once spaces, tabs and carriage returns are trimmed, or a '#' comment.
bool Skipped(std::string_view line) {
    const size_t first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos || line[first] == '#';
}

// The line with its "frames" count cut to the frames left, which it then takes from.
std::string WithinBudget(std::string line, int64_t& left) {
    std::string error;
    auto command = engine::ParseJson(line, engine::kDefaultJsonDepth, &error);
    if (!command || !command->is_object() || command->value("do", nlohmann::json()) != "frames") return line;
    const auto n = command->find("n");
    int64_t asked = 1;
    if (n != command->end()) {
        if (!n->is_number_integer()) return line;  // refused by the driver
        asked = n->get<int64_t>();
    }
    if (asked <= left) {
        left -= std::max<int64_t>(asked, 0);
        return line;
    }
    (*command)["n"] = left;
    left = 0;
    return command->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// One reply line: a JSON object with "ok", and a one-line "error" when it is false.
bool OneReply(std::string_view written) {
    if (written.empty() || written.back() != '\n' || written.find('\n') != written.size() - 1) return false;
    std::string error;
    const auto reply = engine::ParseJson(written.substr(0, written.size() - 1), engine::kDefaultJsonDepth, &error);
    if (!reply || !reply->is_object()) return false;
    const auto ok = reply->find("ok");
    if (ok == reply->end() || !ok->is_boolean()) return false;
    if (ok->get<bool>()) return true;
    const auto why = reply->find("error");
    return why != reply->end() && why->is_string() && !why->get_ref<const std::string&>().empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzRuntime& game = fuzz::FuzzRuntime::Shared();
    std::ostringstream out;
    bool ended = false;
    {
        app::Session session(game.runtime(), out);
        std::string_view script(reinterpret_cast<const char*>(data), size);
        int64_t frames = kFrameBudget;
        for (size_t count = 0; count < kMaxLines && !script.empty() && !ended; ++count) {
            const size_t newline = script.find('\n');
            const std::string_view raw = script.substr(0, newline);
            script = newline == std::string_view::npos ? std::string_view() : script.substr(newline + 1);
            const std::string line = WithinBudget(std::string(raw), frames);
            const size_t before = out.tellp();
            ended = !session.HandleLine(line);
            const std::string written = out.str().substr(before);
            if (Skipped(line) ? !written.empty() : !OneReply(written)) std::abort();
        }
        ended = ended || session.ended();
    }
    if (ended || game.engine().hasQuit()) {
        game.Renew();
        return 0;
    }
    game.Clear();
    game.runtime().store().DeleteAll();
    game.runtime().store().Save();
    return 0;
}
