#include "engine/core/SharedState.h"

namespace engine {

size_t SharedState::Home(const void* key) const {
    // Tags are bytes of static storage, often neighbours: a multiplicative hash spreads their addresses.
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(bits >> 32) & (table_.size() - 1);
}

void* SharedState::Find(const void* key) const {
    if (table_.empty()) return nullptr;
    for (size_t i = Home(key);; i = (i + 1) & (table_.size() - 1)) {
        const Slot& slot = table_[i];
        if (slot.key == key) return slot.object;
        if (!slot.key) return nullptr;
    }
}

void SharedState::Rehash(size_t capacity) {
    table_.assign(capacity, Slot{});
    for (const Owned& owned : owned_) {
        size_t i = Home(owned.key);
        while (table_[i].key) i = (i + 1) & (capacity - 1);
        table_[i] = {owned.key, owned.object};
    }
}

void SharedState::Insert(const void* key, void* object, void (*destroy)(void*)) {
    owned_.push_back({key, object, destroy});
    if (owned_.size() * 2 > table_.size()) {
        Rehash(table_.empty() ? 32 : table_.size() * 2);
        return;
    }
    size_t i = Home(key);
    while (table_[i].key) i = (i + 1) & (table_.size() - 1);
    table_[i] = {key, object};
}

void SharedState::Clear() {
    while (!owned_.empty()) {
        const Owned last = owned_.back();
        // Out of the table before it goes, so its destructor (or one after it) never reaches it half destroyed.
        owned_.pop_back();
        Rehash(table_.size());
        last.destroy(last.object);
    }
    table_.clear();
}

}  // namespace engine
