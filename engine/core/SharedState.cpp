#include "engine/core/SharedState.h"

namespace engine {

void SharedState::Rehash(size_t capacity) {
    table_.assign(capacity, Slot{});
    for (const Owned& owned : owned_) {
        size_t i = Home(owned.key, capacity - 1);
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
    const size_t mask = table_.size() - 1;
    size_t i = Home(key, mask);
    while (table_[i].key) i = (i + 1) & mask;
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
