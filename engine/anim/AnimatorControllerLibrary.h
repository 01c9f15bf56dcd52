#pragma once
// The animator controllers of the game, by name: "screen" is assets/animators/screen.json. A controller is read and
// checked the first time it is asked for (or all at once with LoadAll), then shared; a bad file is refused with its
// one-line message every time it is asked for, and never half used.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine {

class AnimatorControllerLibrary {
public:
    // `dir` holds the files; `labelDir` is how messages name it ("assets/animators"). `calls` checks and prepares
    // animation events' direct calls (null: controllers with direct calls are refused).
    AnimatorControllerLibrary(std::filesystem::path dir, std::string labelDir,
                              std::shared_ptr<const EventCallResolver> calls);

    // The controller of that name, or null and one line in *error.
    std::shared_ptr<const AnimatorController> Find(std::string_view name, std::string* error);
    // Reads every controller in the folder now; one line per file that fails (the good ones stay usable).
    std::vector<std::string> LoadAll();
    // The names of the controller files in the folder, sorted.
    std::vector<std::string> Names() const;

    // Names are file names without ".json": letters, digits, '_' and '-' only, so a name never leaves the folder.
    static bool ValidName(std::string_view name);

private:
    struct Entry {
        std::shared_ptr<const AnimatorController> controller;
        std::string error;
    };

    std::filesystem::path dir_;
    std::string labelDir_;
    std::shared_ptr<const EventCallResolver> calls_;
    std::map<std::string, Entry, std::less<>> cache_;
};

}  // namespace engine
