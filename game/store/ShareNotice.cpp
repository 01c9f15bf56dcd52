/*
 * Shows the share sheet and keeps the game covered while it is up. The component registers itself
 * as the share service's stage on creation and withdraws on destruction. ShowSheet writes the
 * request's texts and goes on to Show, which activates the sheet and takes the cover; Close hides
 * the sheet and releases it.
 */
#include "game/store/ShareNotice.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "game/GameServices.h"

namespace game {

services::ShareSheet* ShareNotice::Sheet() const {
    GameServices* services = GameServices::Of(engine());
    return services ? &services->share() : nullptr;
}

void ShareNotice::OnCreated() {
    PublishInstance();
    if (services::ShareSheet* share = Sheet()) share->SetStage(this);
}

void ShareNotice::OnDestroyed() {
    // Destruction can come while the sheet is still open, so the cover is released here as well as
    // in Close.
    cover_.Reset();
    if (services::ShareSheet* share = Sheet()) share->SetStage(nullptr);
    RetractInstance();
}

void ShareNotice::ShowSheet(const services::ShareRequest& request, std::string_view shared) {
    if (engine::Text* title = titleText.Get()) title->text = std::string(request.title);
    if (engine::Text* text = sharedText.Get()) text->text = std::string(shared);
    Show();
}

void ShareNotice::Show() {
    engine::SceneObject* panel = sheet.Get();
    // Without a sheet no cover is taken, since there would be nothing on screen for the player to
    // close.
    if (!panel) return;
    panel->SetActive(true);
    // A second Show while the sheet is up keeps the cover it already has instead of taking
    // another.
    if (!cover_.held())
        cover_ = engine().CoverGame(sheet, [self = handleAs<ShareNotice>()] {
            if (ShareNotice* notice = self.Get()) notice->Close();
        });
}

void ShareNotice::Close() {
    if (engine::SceneObject* panel = sheet.Get()) panel->SetActive(false);
    cover_.Reset();
}

void ShareNotice::Register(engine::Registry& registry) {
    registry.Add<ShareNotice>()
        .StaticProperty("Instance", [](engine::Engine& e) { return ShareNotice::InstanceHandle(e); })
        .Field("sheet", &ShareNotice::sheet)
        .Field("titleText", &ShareNotice::titleText)
        .Field("sharedText", &ShareNotice::sharedText)
        .Operation("Show", &ShareNotice::Show)
        .Operation("Close", &ShareNotice::Close);
}

}  // namespace game
