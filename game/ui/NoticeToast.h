#pragma once
// A short note at the bottom of the screen that tells the player why something they asked for did not happen (the
// store is not available here, the page could not be opened): it shows its text for `seconds` of real time and goes
// by itself; a newer note replaces it. Notes are UI, not game time: they go even while the game's time stands still.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Text.h"

namespace engine {
class Registry;
}

namespace game {

class NoticeToast : public engine::Component, public engine::SingleInstance<NoticeToast> {
public:
    static constexpr std::string_view kTypeName = "NoticeToast";

    engine::Handle<engine::SceneObject> toast;  // the note
    engine::Handle<engine::Text> text;          // its words
    float seconds = 3;
    float remaining = 0;

    void Show(std::string message);
    // Shows the note of the engine's game scene; nothing when it has none.
    static void Tell(engine::Engine& engine, std::string_view message);

    static void Register(engine::Registry& registry);

protected:
    void OnCreated() override { PublishInstance(); }
    void OnDestroyed() override { RetractInstance(); }
    void OnFrame() override;
};

}  // namespace game
