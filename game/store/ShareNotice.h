#pragma once
// The note that tells the player the share text is on the clipboard, ready to paste: the desktop shares that way, as
// it has no share dialog. It shows for `seconds` and goes by itself.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"

namespace game {

class ShareNotice : public engine::Component, public engine::SingleInstance<ShareNotice> {
public:
    static constexpr std::string_view kTypeName = "ShareNotice";

    engine::Handle<engine::SceneObject> toast;  // the note itself
    float seconds = 2.5f;
    float remaining = 0;

    void Show();
    // Shows the note of the engine's game scene; nothing when it has none.
    static void Tell(engine::Engine& engine);

protected:
    void OnCreated() override { PublishInstance(); }
    void OnDestroyed() override { RetractInstance(); }
    void OnFrame() override;
};

}  // namespace game
