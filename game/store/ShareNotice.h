#pragma once
// The desktop's share sheet, drawn by the game: a desktop has no share dialog, so the text to share goes on the
// clipboard and this sheet says so, with the request's title and what was copied, until the player closes it (its
// button or the back key). Like a phone's share sheet it covers the game while it is up (engine/core/Cover.h): the game
// loses the focus and gets it back when the sheet closes, which is when a share's reward is paid.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Cover.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Text.h"
#include "services/share/ShareSheet.h"

namespace engine {
class Registry;
}

namespace game {

class ShareNotice : public engine::Component,
                    public engine::SingleInstance<ShareNotice>,
                    private services::ShareStage {
public:
    static constexpr std::string_view kTypeName = "ShareNotice";

    engine::Handle<engine::SceneObject> sheet;  // the sheet, over the whole screen
    engine::Handle<engine::Text> titleText;     // the request's title
    engine::Handle<engine::Text> sharedText;    // what went on the clipboard

    // Shows the sheet with the texts it holds (the last share's, or the layout's).
    void Show();
    // The sheet's close button and the back key.
    void Close();

    static void Register(engine::Registry& registry);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void ShowSheet(const services::ShareRequest& request, std::string_view shared) override;
    services::ShareSheet* Sheet() const;

    engine::Cover cover_;  // held while the sheet is up
};

}  // namespace game
