#pragma once
// A walk through the game's screens in its window, clicked and typed as a player would with xdotool, so that whatever
// a visit leaves running shows in the idle measure after it: the store and its offer, the settings, a round with the
// special offer, its win panel and coin panel, the next round left with the back key, and the sponsor screen with a
// code redeemed, left and opened again. Where each control is, and which keys spell the round's answer, comes from the same game played
// headless beside the window (the same seed, save, desktop services and size), which takes every step too.
//
//   std::optional<ScreenTour> tour = ScreenTour::Prepare(options, &error);  // writes the window's save too
//   ... start the window with tour->WindowArguments() and wait for its first frame and its splash
//   tour->Walk(&error);  // then the window has won a round, and its log says the sponsor code was paid
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/GameRuntime.h"

namespace bench {

class ScreenTour {
public:
    struct Options {
        std::string display;                // the window's X display
        std::filesystem::path windowData;   // the window's data folder, empty until the tour writes its save there
        int width = 540, height = 960;
        uint64_t seed = 7;
    };
    // What the window's log says at the tour's end, when the window followed it.
    static constexpr const char* kLastLine = "sponsor code \"kalimor2026\" paid";

    // Writes the save the tour starts from into the window's folder, and starts the headless game beside the window
    // on a folder of its own with the same save; null with *error when either cannot be done.
    static std::optional<ScreenTour> Prepare(const Options& options, std::string* error);
    // What the window is started with: its data folder, size and seed.
    std::vector<std::string> WindowArguments() const;

    // Takes every step in the window and beside it; false with *error when the headless game shows a step's control
    // nowhere, a step does not lead where it should, or the window has not won the round (it is then wherever it
    // got to).
    bool Walk(std::string* error);

private:
    struct Step;
    // The save the tour starts from: rounds played past the tutorial, no coins, no adverts.
    static bool WriteSave(const std::filesystem::path& dataDir, std::string* error);
    ScreenTour(Options options, engine::TempFolder folder, std::unique_ptr<test::GameRuntime> game)
        : options_(std::move(options)), folder_(std::move(folder)), game_(std::move(game)) {}

    bool Take(const Step& step, std::string* error);
    bool Click(const std::string& path, std::string* error);
    bool Xdotool(const std::vector<std::string>& args, std::string* error) const;
    // Frames of the headless game for `seconds` while the window's real time passes as long.
    void Pass(double seconds);
    bool Active(const std::string& path);
    std::vector<std::string> AnswerKeys();

    Options options_;
    engine::TempFolder folder_;  // before the game, which keeps its data in it
    std::unique_ptr<test::GameRuntime> game_;
};

}  // namespace bench
