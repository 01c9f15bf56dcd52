/*
 * Draw copies each frame over the previous one, slot by slot, and items and Find then read the
 * first count_ slots. The pointers they return lead into those slots, so a later Draw overwrites
 * or moves what they show.
 */
#include "engine/backend/headless/RecordingRenderer.h"

#include "engine/core/SceneObject.h"

namespace engine {

std::string RecordedItem::path() const {
    const SceneObject* live = object.Get();
    return live ? live->path() : std::string();
}

void RecordingRenderer::Draw(const DrawList& frame, Vec2 screen) {
    ++frames_;
    screen_ = screen;
    count_ = frame.size();
    // Grows only: after frames of 5 and then 3 items, slots 3 and 4 keep their strings' room but
    // lie beyond count_.
    if (items_.size() < count_) items_.resize(count_);
    for (size_t i = 0; i < count_; ++i) {
        const DrawItem& in = frame.items()[i];
        RecordedItem& out = items_[i];
        out.kind = in.kind;
        // The same object in the same place as last frame keeps its handle: no reference counting per item.
        if (out.object.Get() != in.object)
            out.object = in.object ? in.object->handle() : Handle<SceneObject>();
        out.placement = in.placement;
        if (in.kind == DrawItem::Kind::Image) {
            out.color = in.image.color;
            out.sprite.assign(in.image.sprite);
            out.fillMethod = in.image.fillMethod;
            out.fill = in.image.fill;
            out.text.clear();
            // fillMethod and fill are not reset for a text, so check kind before reading them.
            out.font.clear();
        } else {
            out.color = in.text.color;
            out.sprite.clear();
            out.text.assign(in.text.text);
            out.font.assign(in.text.font);
            out.pixelSize = in.text.pixelSize;
            out.alignment = in.text.alignment;
            out.wrap = in.text.wrap;
        }
    }
}

std::vector<const RecordedItem*> RecordingRenderer::items() const {
    std::vector<const RecordedItem*> out;
    out.reserve(count_);
    for (size_t i = 0; i < count_; ++i) out.push_back(&items_[i]);
    return out;
}

const RecordedItem* RecordingRenderer::Find(std::string_view path, DrawItem::Kind kind) const {
    // Counts down so the topmost match wins. With count_ 3 it visits 2, 1, 0; with 0 it visits
    // none.
    for (size_t i = count_; i-- > 0;)
        if (items_[i].kind == kind && items_[i].path() == path) return &items_[i];
    return nullptr;
}

}  // namespace engine
