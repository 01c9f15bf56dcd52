#pragma once
// The renderer of a headless session: it draws nothing and keeps the last frame's draw list, so tests and the
// driver's `drawn` can read what would be on screen (the text of a label, the fill of the timer bar, which panel is
// on top). Items keep their own copies of the texts and a handle to their object, whose path is read when asked.
//
// The copies reuse their room from frame to frame: a settled scene records without allocating.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/Renderer.h"
#include "engine/core/Handle.h"

namespace engine {

class SceneObject;

struct RecordedItem {
    DrawItem::Kind kind = DrawItem::Kind::Image;
    Handle<SceneObject> object;
    DrawPlacement placement;
    Color color;
    // Images
    std::string sprite;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fill = 1;
    // Texts
    std::string text;
    std::string font;
    float pixelSize = 0;
    TextAlignment alignment = TextAlignment::Center;
    bool wrap = true;

    // The object's path; "" once the object is gone.
    std::string path() const;
    // The opacity it is seen with: the groups' opacity times the colour's alpha.
    float alpha() const { return placement.opacity * color.a; }
};

class RecordingRenderer final : public Renderer {
public:
    void Draw(const DrawList& frame, Vec2 screen) override;

    // The last frame's items, bottom-most first (empty before the first frame).
    std::vector<const RecordedItem*> items() const;
    size_t size() const { return count_; }
    const RecordedItem& at(size_t i) const { return items_.at(i); }
    // The last item drawn for the object at `path` (of the kind asked), or null.
    const RecordedItem* Find(std::string_view path, DrawItem::Kind kind) const;
    // Frames drawn so far, and the screen of the last one.
    int64_t frames() const { return frames_; }
    Vec2 screen() const { return screen_; }

private:
    std::vector<RecordedItem> items_;  // the first count_ belong to the last frame; the rest keep their room
    size_t count_ = 0;
    int64_t frames_ = 0;
    Vec2 screen_;
};

}  // namespace engine
