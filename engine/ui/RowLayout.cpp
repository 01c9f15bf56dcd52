/*
 * Makes two passes over the children: the first sums widths and gaps, the second walks an edge
 * along the row and places each child from it. Both must skip the same children, or the row ends
 * up off centre.
 */
#include "engine/ui/RowLayout.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetOf.h"

namespace engine {

void RowLayout::Arrange() {
    float total = 0;
    int count = 0;
    for (const auto& child : object().children()) {
        if (!child->activeSelf() || child->IsDestroyed()) continue;
        if (const auto* place = WidgetOf<RectTransform>(*child)) {
            total += place->size.x;
            ++count;
        }
    }
    // The guard keeps an empty row from adding a gap of minus one.
    if (count > 1) total += spacing * static_cast<float>(count - 1);

    // From the left end of the row; a right-to-left row starts from the right end and walks left.
    const float direction = rightToLeft ? -1.0f : 1.0f;
    // Widths 100 and 60 with spacing 10 total 170: the edge starts at -85, and the centres fall at
    // -35 and 55.
    float edge = -direction * total / 2;
    for (const auto& child : object().children()) {
        if (!child->activeSelf() || child->IsDestroyed()) continue;
        auto* place = WidgetOf<RectTransform>(*child);
        if (!place) continue;
        const float width = place->size.x;
        const float centre = edge + direction * width / 2;
        // anchoredPosition places the pivot, so a pivot off the middle shifts it from the centre.
        place->anchoredPosition.x = centre + (place->pivot.x - 0.5f) * width;
        edge += direction * (width + spacing);
    }

    if (maxWidth > 0) {
        // Back to 1 once the row fits again, undoing an earlier shrink.
        const float fit = total > maxWidth ? maxWidth / total : 1.0f;
        object().scale.x = fit;
        object().scale.y = fit;
    }
}

void RowLayout::Register(Registry& registry) {
    registry.Add<RowLayout>()
        .Field("spacing", &RowLayout::spacing)
        .Field("rightToLeft", &RowLayout::rightToLeft)
        .Field("maxWidth", &RowLayout::maxWidth)
        .Operation("Arrange", &RowLayout::Arrange);
}

}  // namespace engine
