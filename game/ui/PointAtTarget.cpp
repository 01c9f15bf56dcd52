/*
 * Each late frame carries a point on the target's drawn rectangle through three spaces: screen
 * pixels, the parent's local units, and an offset from this object's anchors, which becomes
 * anchoredPosition. Visibility is settled first through the CanvasGroup's alpha, so a hidden
 * pointer simply keeps its last place.
 */
#include "game/ui/PointAtTarget.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/GameServices.h"

namespace game {

bool PointAtTarget::pointing() const {
    const engine::SceneObject* aim = target.Get();
    return aim && aim->activeInHierarchy();
}

void PointAtTarget::OnLateFrame() {
    const bool shown = pointing();
    if (auto* group = object().GetComponent<engine::CanvasGroup>()) group->SetAlpha(shown ? 1.0f : 0.0f);
    auto* place = object().GetComponent<engine::RectTransform>();
    const GameServices* services = GameServices::Of(engine());
    if (!shown || !place || !services) return;

    const engine::Layout& layout = services->display().layout();
    // The dereference relies on pointing() having found the target alive earlier in this call.
    const engine::Rect aim = layout.ScreenRect(*target.Get());
    const engine::Vec2 point{aim.x + aim.width * pointOnTarget.x, aim.y + aim.height * pointOnTarget.y};
    // The point in the parent's local units: the inverse of pixel = offset + local * scale.
    const engine::Layout::Frame parent =
        object().parent() ? layout.FrameOf(*object().parent()) : layout.RootFrame();
    // Guards the divisions below; the pointer keeps its previous position for such a frame.
    if (std::fabs(parent.scaleX) < 1e-6f || std::fabs(parent.scaleY) < 1e-6f) return;  // squashed flat: nowhere
    const float localX = (point.x - parent.offsetX) / parent.scaleX;
    const float localY = (point.y - parent.offsetY) / parent.scaleY;
    // Where the anchors alone would put the pivot; anchoredPosition makes up the rest.
    const engine::Rect& box = parent.rect;
    const engine::Vec2 lo = place->anchorMin, hi = place->anchorMax, pivot = place->pivot;
    // With a box at x 0, 400 wide, anchors 0.25 to 0.75 and pivot 0.5, the anchor point is 400 x
    // (0.25 + 0.5 x 0.5) = 200; a localX of 260 then leaves an anchoredPosition.x of 60.
    const float anchorX = box.x + box.width * (lo.x + (hi.x - lo.x) * pivot.x);
    const float anchorY = box.y + box.height * (lo.y + (hi.y - lo.y) * pivot.y);
    place->anchoredPosition = engine::Vec2{localX - anchorX, localY - anchorY};
}

void PointAtTarget::Register(engine::Registry& registry) {
    registry.Add<PointAtTarget>()
        .Field("target", &PointAtTarget::target)
        .Field("pointOnTarget", &PointAtTarget::pointOnTarget)
        .Property("pointing", &PointAtTarget::pointing);
}

}  // namespace game
