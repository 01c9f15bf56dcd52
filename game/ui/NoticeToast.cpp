/*
 * Runs the note as a countdown: Show() puts up the words and loads `remaining`, OnFrame() spends
 * it and hides the note at zero, and Tell() reaches the published instance for code that holds
 * only the engine.
 */
#include "game/ui/NoticeToast.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"

namespace game {

void NoticeToast::Show(std::string message) {
    engine::SceneObject* note = toast.Get();
    if (!note) return;
    if (engine::Text* words = text.Get()) words->text = std::move(message);
    note->SetActive(true);
    // Set afresh, not added to: a note arriving with 1 s left of 3 stays 3 s, not 4.
    remaining = seconds;
    SetMoving(true);
}

void NoticeToast::Tell(engine::Engine& engine, std::string_view message) {
    if (NoticeToast* notice = Instance(engine)) notice->Show(std::string(message));
}

void NoticeToast::OnFrame() {
    // Zero means no countdown is running, so idle frames leave the note alone.
    if (remaining <= 0) return;
    remaining -= static_cast<float>(engine().clock().unscaledDeltaTime);
    if (remaining > 0) return;
    remaining = 0;
    SetMoving(false);
    if (engine::SceneObject* note = toast.Get()) note->SetActive(false);
}

void NoticeToast::Register(engine::Registry& registry) {
    registry.Add<NoticeToast>()
        .StaticProperty("Instance", [](engine::Engine& e) { return NoticeToast::InstanceHandle(e); })
        .Field("toast", &NoticeToast::toast)
        .Field("text", &NoticeToast::text)
        .Field("seconds", &NoticeToast::seconds)
        .Field("remaining", &NoticeToast::remaining)
        .Operation("Show", &NoticeToast::Show);
}

}  // namespace game
