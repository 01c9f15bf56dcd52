// Feeds arbitrary bytes to the scene loader as the game loads a scene file: with every component type of every layer
// registered and the game's services in place, a scene is either refused with one line, leaving the current scene
// as it was, or loaded whole in its place and played for a few frames, with a click on each of its buttons, which
// runs the calls the file bound to them; neither path may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <vector>

#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "fuzz/FuzzRuntime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzRuntime& game = fuzz::FuzzRuntime::Shared();
    engine::Engine& engine = game.engine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::SceneLoader loader(game.runtime().registry());
    std::string checked;
    engine.SetSceneBuilder(1, [&](int, std::string* error) {
        auto build = loader.PrepareText(text, "fuzz.json", &engine, error);
        checked = build ? "" : *error;
        if (!build && checked.empty()) std::abort();  // a refusal always says why
        if (checked.find('\n') != std::string::npos) std::abort();  // in one line
        return build;
    });
    const size_t rootsBefore = engine.roots().size();
    if (engine.LoadScene(0)) {
        game.Frames(3);
        std::vector<engine::Handle<engine::Button>> buttons;
        for (engine::Component* component : engine.components())
            if (auto* button = dynamic_cast<engine::Button*>(component)) buttons.push_back(button->handleAs<engine::Button>());
        for (const auto& handle : buttons) {
            if (engine.hasQuit()) break;
            if (engine::Button* button = handle.Get()) button->Click();
            game.Frames(1);
        }
    } else if (engine.roots().size() != rootsBefore) {
        std::abort();  // a refused scene builds nothing
    }
    if (engine.hasQuit())
        game.Renew();
    else
        game.Clear();
    return 0;
}
