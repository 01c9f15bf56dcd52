#pragma once
// Textures kept from frame to frame under a key (a sprite at a size, a text at a size), so nothing is rasterised
// again while it does not change. Each frame's uses are counted; when the textures kept pass the budget, those not
// used in the current frame go, least recently used first. A key whose pixels could not be made is kept too, with no
// texture, so a broken file is tried (and reported) once.
//
// Key is a struct with a matching view type; Tie(key) and Tie(view) give tuples that compare alike, so lookups by
// view allocate nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/backend/sdl/SdlHandles.h"

namespace engine::sdl {

template <typename Key>
class TextureShelf {
public:
    struct Entry {
        TexturePtr texture;  // null: it could not be made
        int width = 0;
        int height = 0;
        int64_t lastUsed = 0;
        bool opaque = false;  // every pixel fully opaque: copied without blending
    };

    explicit TextureShelf(size_t budgetBytes) : budget_(budgetBytes) {}

    // The entry of the key, marked used in this frame; null when there is none.
    template <typename View>
    Entry* Find(const View& key) {
        auto it = entries_.find(key);
        if (it == entries_.end()) return nullptr;
        it->second.lastUsed = frame_;
        return &it->second;
    }

    Entry& Put(Key key, TexturePtr texture, int width, int height, bool opaque = false) {
        Entry& entry = entries_[std::move(key)];
        bytes_ -= Bytes(entry);
        entry = Entry{std::move(texture), width, height, frame_, opaque};
        bytes_ += Bytes(entry);
        return entry;
    }

    // Ends a frame: over the budget, the least recently used textures of earlier frames go.
    void EndFrame() {
        if (bytes_ > budget_) {
            std::vector<typename Map::iterator> old;
            for (auto it = entries_.begin(); it != entries_.end(); ++it)
                if (it->second.lastUsed < frame_ && it->second.texture) old.push_back(it);
            std::sort(old.begin(), old.end(),
                      [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
            for (auto it : old) {
                if (bytes_ <= budget_) break;
                bytes_ -= Bytes(it->second);
                entries_.erase(it);
            }
        }
        ++frame_;
    }

    size_t bytes() const { return bytes_; }
    size_t size() const { return entries_.size(); }
    void Clear() {
        entries_.clear();
        bytes_ = 0;
    }

private:
    struct Less {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return Tie(a) < Tie(b);
        }
    };
    using Map = std::map<Key, Entry, Less>;

    static size_t Bytes(const Entry& e) {
        return e.texture ? static_cast<size_t>(e.width) * static_cast<size_t>(e.height) * 4 : 0;
    }

    Map entries_;
    size_t budget_;
    size_t bytes_ = 0;
    int64_t frame_ = 1;
};

}  // namespace engine::sdl
