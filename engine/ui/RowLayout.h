#pragma once
// Lines up the active children of its object in one row, centred in it, so a row that shows only some of its places
// (the answer slots of a short word) stays in the middle. Each child keeps its own width; `spacing` goes between
// them; `rightToLeft` puts the first child at the right end, as Arabic reads. When the row is wider than `maxWidth`
// (0: no limit) the object itself is scaled down to fit, children and all.
//
// Children are placed by the x of their anchored position, measured from the row's centre, so they should be anchored
// at the row's centre. It lays out once per frame, after the frame's updates and before drawing.
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class Registry;

class RowLayout final : public Component {
public:
    static constexpr std::string_view kTypeName = "RowLayout";

    float spacing = 0;
    bool rightToLeft = false;
    float maxWidth = 0;

    // Places the children now; the frame's late pass calls it.
    void Arrange();

    static void Register(Registry& registry);

protected:
    void OnLateFrame() override { Arrange(); }
};

}  // namespace engine
