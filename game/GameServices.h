#pragma once
// What the application hands the game's components: the preference store, the packaged images and, when it was given
// one, the catalogue that replaces the authored levels. The app installs it once per engine, on an object kept across
// scene loads, before the first scene loads:
//
//   game::GameServices::Install(engine, store, images, catalogue);
//
// Components made by the scene loader (which only default-constructs them) find it from their creation notification
// with GameServices::Of(engine()). Nothing of it is global: a second engine (a test) has its own.
//
// Lifetime: the store and the images must outlive the engine; the app's runtime owns them and destroys the engine first.
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/store/PreferenceStore.h"
#include "game/puzzle/CatalogueLoader.h"
#include "game/puzzle/ImageResources.h"

namespace engine {
class Engine;
}

namespace game {

class GameServices : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "GameServices";
    static constexpr std::string_view kObjectName = "GameServices";

    // `images` null: no pictures are packaged. `catalogue`: levels that replace the authored ones in every scene.
    GameServices(engine::PreferenceStore& store, std::shared_ptr<const ImageResources> images,
                 std::optional<Catalogue> catalogue);

    engine::PreferenceStore& store() const { return store_; }
    const ImageResources& images() const { return *images_; }
    const std::optional<Catalogue>& catalogue() const { return catalogue_; }

    // Creates the kept object that carries the services and answers them.
    static GameServices& Install(engine::Engine& engine, engine::PreferenceStore& store,
                                 std::shared_ptr<const ImageResources> images = nullptr,
                                 std::optional<Catalogue> catalogue = std::nullopt);
    // The services of an engine; null when the app installed none.
    static GameServices* Of(const engine::Engine& engine);

private:
    engine::PreferenceStore& store_;
    std::shared_ptr<const ImageResources> images_;
    std::optional<Catalogue> catalogue_;
};

}  // namespace game
