#pragma once
// Where a UI object sits on a landscape display: a second placement (anchors, pivot, position and size) that takes the
// place of its RectTransform's while the canvas is at least `minCanvasWidth` reference units wide, and gives the
// authored one back when it is narrower. The game screen uses it to lay the board out in two columns, the picture
// beside the letters, where the portrait column would leave most of a wide window empty.
//
// It follows the display through GameServices: when the object is shown and at every resize. Without GameServices
// it leaves the authored placement alone.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/event/Subscription.h"
#include "engine/ui/Vec2.h"

namespace engine {
class Registry;
}

namespace game {

class WideLayout : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "WideLayout";

    // The canvas is 1920 units tall whenever the window is wider than 9:16, so this width is a landscape shape
    // (5:4 and wider).
    float minCanvasWidth = 2400;
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 pivot{0.5f, 0.5f};
    engine::Vec2 anchoredPosition{0, 0};
    engine::Vec2 size{100, 100};

    bool applied() const { return applied_; }
    // Places the object for a display of `pixels`.
    void Follow(engine::Vec2 pixels);

    static void Register(engine::Registry& registry);

protected:
    void OnCreated() override;
    void OnActivated() override;
    void OnDestroyed() override;

private:
    struct Placement {
        engine::Vec2 anchorMin, anchorMax, pivot, anchoredPosition, size;
    };
    Placement authored_{};
    bool remembered_ = false;
    bool applied_ = false;
    engine::Subscription resized_;
};

}  // namespace game
