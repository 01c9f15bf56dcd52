/*
 * Maps build indices to scene files and gives an engine the builder that prepares a scene from its
 * index; an index outside the list yields an empty path from FileOf and, from the builder, an
 * empty step with a message.
 */
#include "engine/scene/SceneList.h"

#include "engine/core/Engine.h"

namespace engine {

SceneList::SceneList(const Registry& registry, std::filesystem::path assetsDir, std::vector<std::string> files)
    : loader_(registry), scenesDir_(std::move(assetsDir) / "scenes"), files_(std::move(files)) {}

std::filesystem::path SceneList::FileOf(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= count()) return {};
    return scenesDir_ / files_[static_cast<size_t>(buildIndex)];
}

std::string SceneList::LabelOf(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= count()) return "scene " + std::to_string(buildIndex);
    return "assets/scenes/" + files_[static_cast<size_t>(buildIndex)];
}

void SceneList::Install(Engine& engine) const {
    // The builder looks for kept objects in this engine as it stands when a scene is prepared, not
    // as it was at install time.
    Engine* live = &engine;
    engine.SetSceneBuilder(count(), [list = *this, live](int buildIndex, std::string* error) -> SceneLoader::BuildStep {
        if (buildIndex < 0 || buildIndex >= list.count()) {
            if (error) *error = "no scene has build index " + std::to_string(buildIndex);
            return {};
        }
        return list.loader_.Prepare(list.FileOf(buildIndex), list.LabelOf(buildIndex), live, error);
    });
}

}  // namespace engine
