#pragma once
// The game's scenes by build index, read from assets/scenes/: 0 the splash screen, 1 the game. Installed into an
// engine, Engine::LoadScene(index) reads, checks and builds the file (a bad file leaves the current scene in place).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/SceneLoader.h"

namespace engine {

class Engine;
class Registry;

inline constexpr int kSplashScene = 0;
inline constexpr int kGameScene = 1;

class SceneList {
public:
    static std::vector<std::string> DefaultFiles() { return {"splash.json", "game.json"}; }

    // `assetsDir` holds scenes/; the registry must outlive the engine this list is installed in.
    SceneList(const Registry& registry, std::filesystem::path assetsDir, std::vector<std::string> files = DefaultFiles());

    int count() const { return static_cast<int>(files_.size()); }
    std::filesystem::path FileOf(int buildIndex) const;
    // "assets/scenes/game.json", as messages name it.
    std::string LabelOf(int buildIndex) const;

    // Plugs into Engine::SetSceneBuilder; the engine keeps its own copy of the list.
    void Install(Engine& engine) const;

private:
    SceneLoader loader_;
    std::filesystem::path scenesDir_;
    std::vector<std::string> files_;
};

}  // namespace engine
