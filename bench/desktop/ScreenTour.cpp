/*
 * Plays the same session on two copies of the game at once: the real window, driven through
 * xdotool, and a headless GameRuntime in this process that is asked where controls are and what is
 * showing. Prepare gives both the same save, the caller starts the window with WindowArguments,
 * and Walk then runs a fixed list of steps. Take performs each step on the window and on the
 * headless game, lets equal time pass for both, and waits for the headless game to show the
 * expected result. The window itself is judged only after the last step, from its analytics file,
 * so seed, size and save must match or clicks land on the wrong place.
 */
#include "bench/desktop/ScreenTour.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <set>
#include <thread>
#include <utility>

#include "engine/json/BoundedFile.h"
#include "engine/platform/ChildProcess.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "game/puzzle/LevelController.h"

namespace bench {

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// How long the headless game waits for what its services' threads bring (the sponsor codes, the picture).
constexpr auto kPatience = std::chrono::seconds(10);
constexpr double kFrameSeconds = 1.0 / 60;
// The keyboard's objects are Key0 to Key9, and AnswerKeys tries just those indexes.
constexpr int kKeys = 10;

json Save() {
    // Enough rounds played that no tutorial covers the board; no coins, so a power-up opens the special offer; no
    // adverts, whose house cards would come between the window and the headless game.
    json records = json::array();
    for (int i = 0; i < 10; ++i) records.push_back({{"levelIndex", i}, {"wonLevel", true}});
    return {{"coins", 0}, {"levelSaveDatas", records}, {"noAds", true}};
}

// Shared by the short run that writes a save and by the game that walks the tour, so the two
// differ only in folder and seed.
app::RuntimeSettings DesktopSettings(const std::filesystem::path& dataDir, uint64_t seed) {
    app::RuntimeSettings settings = test::GameRuntime::DesktopSettings(dataDir);
    settings.seed = seed;
    return settings;
}

}  // namespace

// One step of the walk: what is done, how long then passes on both sides, and what the headless game must show
// afterwards before the walk goes on (it may wait for an answer of its services' threads meanwhile).
struct ScreenTour::Step {
    // Click, Key and Type act on what; Spell ignores it and clicks the keys AnswerKeys finds.
    enum class Kind { Click, Key, Type, Spell };
    Kind kind;
    std::string what;  // the object clicked, the key pressed or the text typed
    double seconds;
    // Null when there is nothing to wait for: the step then ends once its seconds have passed.
    std::function<bool(ScreenTour&)> ready;
};

// Boots a short-lived game with the save passed in as its SaveData preference. That game is
// destroyed on return, before the folder's next user starts: the window, or the headless game that
// Prepare boots without preferences and which therefore depends on what was stored here.
bool ScreenTour::WriteSave(const std::filesystem::path& dataDir, std::string* error) {
    try {
        test::GameRuntime game(DesktopSettings(dataDir, 1));
        const json reply = game.Do({{"do", "boot"}, {"scene", 1}, {"prefs", {{"SaveData", Save().dump()}}}});
        if (!reply.value("ok", false)) {
            *error = "the tour's save was not written: " + reply.dump();
            return false;
        }
        return true;
    } catch (const std::exception& failure) {
        *error = failure.what();
        return false;
    }
}

// The window's save is written before anything else, so a failure there leaves no second folder
// behind. The screen size in the boot command is the one WindowArguments gives the window, which
// lets positions in one serve as positions in the other.
std::optional<ScreenTour> ScreenTour::Prepare(const Options& options, std::string* error) {
    if (!WriteSave(options.windowData, error)) return std::nullopt;
    std::optional<engine::TempFolder> folder = engine::TempFolder::Create("kalimor-screen-tour-", error);
    if (!folder || !WriteSave(folder->path(), error)) return std::nullopt;
    try {
        auto game = std::make_unique<test::GameRuntime>(DesktopSettings(folder->path(), options.seed));
        const json reply = game->Do({{"do", "boot"}, {"scene", 1}, {"screen", {options.width, options.height}}});
        if (!reply.value("ok", false)) {
            *error = "the tour's game did not boot: " + reply.dump();
            return std::nullopt;
        }
        return ScreenTour(options, std::move(*folder), std::move(game));
    } catch (const std::exception& failure) {
        *error = failure.what();
        return std::nullopt;
    }
}

std::vector<std::string> ScreenTour::WindowArguments() const {
    return {"--data-dir", options_.windowData.string(), "--seed", std::to_string(options_.seed), "--size",
            std::to_string(options_.width) + "x" + std::to_string(options_.height)};
}

bool ScreenTour::Walk(std::string* error) {
    // The path is taken and captured by value because the returned predicate is called later, and
    // repeatedly, from Take.
    auto shows = [](std::string path) { return [path](ScreenTour& tour) { return tour.Active(path); }; };
    // Stricter than shows: the button must also be interactable, since the sponsor screen can be
    // open before its check button may be pressed.
    auto clickable = [](std::string path) {
        return [path](ScreenTour& tour) {
            const engine::SceneObject* object = tour.game_->Find(path);
            const engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
            return button && button->interactable && object->activeInHierarchy();
        };
    };
    using Kind = Step::Kind;
    const std::string codes = "/Canvas/SpecialCodes/";
    // The order matters, as each step starts from the screen the one before it left. A step
    // without a check is still tested indirectly when a Click follows, because Click fails if its
    // control is not drawn.
    const Step steps[] = {
        {Kind::Click, "/Canvas/MainMenu/StoreButton", 1.5, shows("/Canvas/StorePanel")},
        {Kind::Click, "/Canvas/StorePanel/Box/Buy3k", 1.5, shows("/Canvas/ShopOfferPanel")},
        {Kind::Click, "/Canvas/ShopOfferPanel/Box/CloseButton", 1, nullptr},
        {Kind::Click, "/Canvas/StorePanel/Box/CloseButton", 1.5, nullptr},
        {Kind::Click, "/Canvas/MainMenu/SettingsButton", 1.5, shows("/Canvas/SettingsPanel")},
        {Kind::Click, "/Canvas/SettingsPanel/Box/CloseButton", 1.5, nullptr},
        {Kind::Click, "/Canvas/MainMenu/PlayButton", 2, shows("/Canvas/Gameplay")},
        {Kind::Click, "/Canvas/Gameplay/Powerups/Timex3", 1.5, shows("/Canvas/Gameplay/OfferPopup")},
        {Kind::Click, "/Canvas/Gameplay/OfferPopup/Box/CloseButton", 1, nullptr},
        {Kind::Spell, "", 2, shows("/Canvas/Gameplay/WinPanel")},
        // The coins counted up, then the next round.
        {Kind::Click, "/Canvas/Gameplay/WinPanel/Box/NextButton", 4.5, nullptr},
        {Kind::Key, "Escape", 1.5, shows("/Canvas/MainMenu")},
        {Kind::Click, "/Canvas/MainMenu/SponsorButton", 2, clickable(codes + "InputPanel/CheckButton")},
        {Kind::Type, "kalimor2026", 1, nullptr},
        {Kind::Click, codes + "InputPanel/CheckButton", 2, shows(codes + "EnteredPanel")},
        {Kind::Click, codes + "EnteredPanel/CollectButton", 3.5, nullptr},
        {Kind::Click, codes + "BackButton", 1.5, shows("/Canvas/MainMenu")},
        // Once more, as a player who comes back to redeem another code: the screen waits for one.
        {Kind::Click, "/Canvas/MainMenu/SponsorButton", 1.5, clickable(codes + "InputPanel/CheckButton")},
        {Kind::Click, codes + "BackButton", 1.5, shows("/Canvas/MainMenu")},
    };
    game_->Frames(60);           // the main view, as the window shows it after its splash
    game_->Do({{"do", "log"}});  // what the boot said is not the tour's
    for (const Step& step : steps)
        if (!Take(step, error)) return false;
    const json log = game_->Do({{"do", "log"}})["value"];
    // A log line without a text field counts as empty, so it cannot match.
    const bool paid = std::any_of(log.begin(), log.end(), [](const json& line) {
        return line.value("text", "").find(kLastLine) != std::string::npos;
    });
    if (!paid) {
        *error = "the headless game did not end the tour with the sponsor code paid: " + log.dump();
        return false;
    }
    // The window's own analytics says whether it won the round the headless game spelled.
    const std::optional<std::string> events =
        engine::ReadBoundedFile(options_.windowData / "analytics.jsonl", 1 << 20, error);
    // At most 1 MiB is read. When the file cannot be read, the reason already in *error is joined
    // to the new message before the assignment replaces it.
    if (!events || events->find(R"("status":"complete")") == std::string::npos) {
        *error = "the window did not win the round the tour spelled" + (events ? "" : ": " + *error);
        return false;
    }
    return true;
}

// The step's full seconds pass even if its check would hold at once, so the window has time to
// catch up before the next click.
bool ScreenTour::Take(const Step& step, std::string* error) {
    switch (step.kind) {
        case Step::Kind::Click:
            if (!Click(step.what, error)) return false;
            break;
        case Step::Kind::Key:
            // The window goes first: if xdotool fails, the step stops before the headless game has
            // moved.
            if (!Xdotool({"key", "--window", "%1", step.what}, error)) return false;
            game_->Do({{"do", "key"}, {"key", step.what}});
            break;
        case Step::Kind::Type:
            // The window receives separate keystrokes 100 ms apart, while the headless field is
            // given the whole text in one command.
            if (!Xdotool({"type", "--window", "%1", "--delay", "100", step.what}, error)) return false;
            game_->Do({{"do", "text"}, {"target", "/Canvas/SpecialCodes/InputPanel/Field"}, {"value", step.what}});
            break;
        case Step::Kind::Spell: {
            // The whole answer is worked out before the first click, so one that cannot be spelled
            // leaves the round untouched.
            const std::vector<std::string> keys = AnswerKeys();
            if (keys.empty()) {
                *error = "the round's answer cannot be spelled on its keyboard";
                return false;
            }
            for (const std::string& key : keys) {
                if (!Click(key, error)) return false;
                Pass(0.3);
            }
            break;
        }
    }
    Pass(step.seconds);
    // The patience starts after the step's own seconds: a 2 s step may take about 12 s before it
    // is given up.
    const Clock::time_point until = Clock::now() + kPatience;
    while (step.ready && !step.ready(*this)) {
        if (Clock::now() > until) {
            *error = "after \"" + step.what + "\" the headless game does not show what the tour expects";
            return false;
        }
        // Waiting also goes through Pass, about 3 frames at a time, so the headless game keeps
        // running and the two sides stay level.
        Pass(0.05);
    }
    return true;
}

// Looks the control up afresh in the headless game's current drawing, clicks that spot in the
// window, then taps the same object headless.
bool ScreenTour::Click(const std::string& path, std::string* error) {
    const json drawn = game_->Do({{"do", "drawn"}})["value"];
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {  // the top-most drawing of it
        // Other kinds of drawing under the same path are passed over, so the target is the
        // control's image.
        if ((*it)["path"] != path || (*it)["kind"] != "image") continue;
        const json& rect = (*it)["rect"];
        // The rectangle is left, top, width, height, and the click goes to its centre, cut to
        // whole pixels: 100, 40, 61, 20 gives 130, 50.
        const int x = static_cast<int>(rect[0].get<double>() + rect[2].get<double>() / 2);
        const int y = static_cast<int>(rect[1].get<double>() + rect[3].get<double>() / 2);
        if (!Xdotool({"mousemove", "--window", "%1", std::to_string(x), std::to_string(y), "click", "1"}, error))
            return false;
        if (engine::SceneObject* object = game_->Find(path)) game_->Tap(*object);
        return true;
    }
    *error = "the tour's headless game draws no " + path;
    return false;
}

bool ScreenTour::Xdotool(const std::vector<std::string>& args, std::string* error) const {
    // Every command is aimed at the game's window, found by its title (%1 below is what the search found).
    std::vector<std::string> command = {"search", "--sync", "--limit", "1", "--name", "Kalimor"};
    // The search and the action form one xdotool command line, so the action can use the window
    // just found.
    command.insert(command.end(), args.begin(), args.end());
    std::optional<engine::ChildProcess> xdotool =
        engine::ChildProcess::Start("xdotool", command, {"DISPLAY=" + options_.display}, error);
    if (!xdotool) return false;
    // The exit status and error text are read only after Finish.
    xdotool->Finish(false);
    if (xdotool->exitStatus() == 0) return true;
    *error = "xdotool " + args.front() + " failed (status " + std::to_string(xdotool->exitStatus()) +
             "): " + xdotool->errorText();
    return false;
}

// The deadline is fixed before the frames run, so the time they take counts towards it and only
// the remainder is slept. If they take longer than that, there is no sleep.
void ScreenTour::Pass(double seconds) {
    const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(seconds));
    // Rounded to the nearest frame and never below one: 1.5 s is 90 frames, 0.3 s is 18.
    game_->Frames(std::max(1, static_cast<int>(seconds / kFrameSeconds + 0.5)), kFrameSeconds);
    std::this_thread::sleep_until(until);
}

// An object that does not exist counts as not showing, so a check can be repeated until it
// appears.
bool ScreenTour::Active(const std::string& path) {
    const engine::SceneObject* object = game_->Find(path);
    return object && object->activeInHierarchy();
}

// Returns the button paths in the order of the answer's letters, or an empty list when there is no
// current level, the name does not decode, or a letter has no free key.
std::vector<std::string> ScreenTour::AnswerKeys() {
    const game::LevelController* round = game::LevelController::Instance(game_->engine());
    const game::Level* level = round ? round->CurrentLevel() : nullptr;
    const std::optional<std::u32string> answer = level ? engine::utf8::Decode(level->correctName, nullptr) : std::nullopt;
    if (!answer) return {};
    std::vector<std::string> keys;
    std::set<int> used;
    for (char32_t letter : *answer) {
        int found = -1;
        for (int i = 0; i < kKeys && found < 0; ++i) {
            const std::string key = "/Canvas/Gameplay/Keyboard/Key" + std::to_string(i) + "/Button";
            const json label = game_->Do({{"do", "get"}, {"target", key + "/Label"}, {"component", "Text"},
                                          {"field", "text"}})["value"];
            // Each key serves once, so a repeated letter needs a second key: with labels A, B, A
            // the answer ABA gives Key0, Key1, Key2.
            if (!used.count(i) && label == engine::utf8::Encode(letter)) found = i;
        }
        // One missing letter discards the keys already found, so a partly spelled answer is never
        // clicked.
        if (found < 0) return {};
        used.insert(found);
        keys.push_back("/Canvas/Gameplay/Keyboard/Key" + std::to_string(found) + "/Button");
    }
    return keys;
}

}  // namespace bench
