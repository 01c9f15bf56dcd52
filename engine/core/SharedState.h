#pragma once
// What an engine keeps per C++ type on behalf of code that would otherwise use statics: a manager's published
// instance, its flags and events, a tool's scheduler. One object per type, default-constructed on first use, kept at
// a fixed address, and destroyed in the reverse order of making when the engine clears it after its scene is torn
// down. Two engines in one process therefore share nothing.
//
// A type is found by the address of a tag of its own through a small open-addressed table: one or two probes, no
// RTTI and no process-wide counter. Main thread only, like the engine.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
// One per type; only its address is used.
template <class T>
inline constexpr char kSharedTag = 0;
}  // namespace detail

class SharedState {
public:
    SharedState() = default;
    ~SharedState() { Clear(); }
    SharedState(const SharedState&) = delete;
    SharedState& operator=(const SharedState&) = delete;

    template <class T>
    T& Get() {
        const void* key = &detail::kSharedTag<T>;
        if (void* found = Find(key)) return *static_cast<T*>(found);
        // Made before it is entered, so a constructor that reaches other state of the engine finds the table whole.
        auto made = std::make_unique<T>();
        T& object = *made;
        Insert(key, made.release(), [](void* p) { delete static_cast<T*>(p); });
        return object;
    }

    // Null until the type's object has been made.
    template <class T>
    T* Find() const {
        return static_cast<T*>(Find(&detail::kSharedTag<T>));
    }

    // Destroys every object, newest first. An object's destructor may still reach the others made before it; what it
    // makes anew then is destroyed in turn.
    void Clear();

private:
    struct Slot {
        const void* key = nullptr;
        void* object = nullptr;
    };
    struct Owned {
        const void* key;
        void* object;
        void (*destroy)(void*);
    };

    void* Find(const void* key) const {
        if (table_.empty()) return nullptr;
        const size_t mask = table_.size() - 1;
        for (size_t i = Home(key, mask);; i = (i + 1) & mask) {
            const Slot& slot = table_[i];
            if (slot.key == key) return slot.object;
            if (!slot.key) return nullptr;
        }
    }
    // Tags are bytes of static storage, often neighbours: a multiplicative hash spreads their addresses.
    static size_t Home(const void* key, size_t mask) {
        const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(bits >> 32) & mask;
    }
    void Insert(const void* key, void* object, void (*destroy)(void*));
    void Rehash(size_t capacity);

    std::vector<Slot> table_;   // a power of two long, at most half full
    std::vector<Owned> owned_;  // in the order made
};

}  // namespace engine
