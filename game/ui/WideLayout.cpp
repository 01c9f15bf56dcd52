/*
 * Switches an object's RectTransform between its authored placement and a wide one, according to
 * the canvas width. Activation and each display resize both end in Follow, which saves the
 * authored values on its first run and then writes one placement or the other in full. The resize
 * subscription lasts from creation to destruction, so its captured pointer stays valid.
 */
#include "game/ui/WideLayout.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/GameServices.h"

namespace game {

void WideLayout::OnCreated() {
    if (GameServices* services = GameServices::Of(engine()))
        resized_ = services->display().resized.Add([this](engine::Vec2 pixels) { Follow(pixels); });
}

void WideLayout::OnActivated() {
    if (GameServices* services = GameServices::Of(engine())) Follow(services->display().size());
}

void WideLayout::OnDestroyed() { resized_.Reset(); }

void WideLayout::Follow(engine::Vec2 pixels) {
    auto* place = object().GetComponent<engine::RectTransform>();
    if (!place) return;
    // Saved once only: after a wide pass the RectTransform holds the wide values, and saving again
    // would lose the authored ones.
    if (!remembered_) {
        authored_ = {place->anchorMin, place->anchorMax, place->pivot, place->anchoredPosition, place->size};
        remembered_ = true;
    }
    // The limit itself counts as wide: a 5:4 window gives 1920 * 5 / 4 = 2400 units.
    applied_ = engine::Layout(pixels).canvasSize().x >= minCanvasWidth;
    const Placement& use = applied_ ? Placement{anchorMin, anchorMax, pivot, anchoredPosition, size} : authored_;
    place->anchorMin = use.anchorMin;
    place->anchorMax = use.anchorMax;
    place->pivot = use.pivot;
    place->anchoredPosition = use.anchoredPosition;
    place->size = use.size;
}

void WideLayout::Register(engine::Registry& registry) {
    registry.Add<WideLayout>()
        .Field("minCanvasWidth", &WideLayout::minCanvasWidth)
        .Field("anchorMin", &WideLayout::anchorMin)
        .Field("anchorMax", &WideLayout::anchorMax)
        .Field("pivot", &WideLayout::pivot)
        .Field("anchoredPosition", &WideLayout::anchoredPosition)
        .Field("size", &WideLayout::size)
        .Property("applied", &WideLayout::applied);
}

}  // namespace game
