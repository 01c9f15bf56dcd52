/*
 * Shows a note and counts it down by frame time, with SetMoving switched on for the countdown and
 * off at its end.
 */
#include "game/store/ShareNotice.h"

#include "engine/core/Engine.h"

namespace game {

void ShareNotice::Show() {
    engine::SceneObject* note = toast.Get();
    if (!note) return;
    note->SetActive(true);
    // Showing the note again while it is up restarts the full time instead of adding to it.
    remaining = seconds;
    SetMoving(true);
}

void ShareNotice::Tell(engine::Engine& engine) {
    if (ShareNotice* notice = Instance(engine)) notice->Show();
}

void ShareNotice::OnFrame() {
    if (remaining <= 0) return;
    remaining -= static_cast<float>(engine().clock().deltaTime);
    if (remaining > 0) return;
    remaining = 0;
    SetMoving(false);
    if (engine::SceneObject* note = toast.Get()) note->SetActive(false);
}

}  // namespace game
