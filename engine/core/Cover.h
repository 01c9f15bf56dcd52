#pragma once
// A screen of the platform's in front of the game: a full-screen advert, the store's purchase dialog, the share sheet.
// On a phone each is another application's window: while it shows, the game has lost the focus, its time stands still
// and its input goes to that window. The desktop draws these screens in the game's own scene, so whoever shows one
// holds a cover for as long as it is up:
//
//   cover_ = engine().CoverGame(card.handle(), [self] { if (auto* s = self.Get()) s->Close(); });
//   ...
//   cover_.Reset();  // the last cover gone: the focus comes back
//
// While any cover is held, frames still run, so the covering screen moves by the real clock
// (clock().unscaledDeltaTime) and takes clicks; but the scaled clock stands still (no game time passes, no fixed
// step runs), the game sees no keys, typed text or pointer presses, clicks reach only the newest cover's screen, and
// the back key goes to the newest cover's back action. The focus notifications this causes arrive between frames.
//
// A Cover is a move-only token; it may outlive its engine.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class Engine;
class SceneObject;

class Cover {
public:
    Cover() = default;
    ~Cover() { Reset(); }
    Cover(Cover&& other) noexcept : ledger_(std::move(other.ledger_)), id_(other.id_) { other.id_ = 0; }
    Cover& operator=(Cover&& other) noexcept;
    Cover(const Cover&) = delete;
    Cover& operator=(const Cover&) = delete;

    // Takes the cover away (nothing when none is held).
    void Reset();
    bool held() const { return id_ != 0 && !ledger_.expired(); }

    // The engine's list of the covers held, newest last.
    struct Ledger {
        struct Entry {
            uint64_t id;
            Handle<SceneObject> screen;
            std::function<void()> onBack;
        };
        Engine* engine = nullptr;  // null once the engine is tearing down: then nothing is notified
        std::vector<Entry> entries;
        uint64_t next = 1;
    };

private:
    friend class Engine;
    Cover(std::weak_ptr<Ledger> ledger, uint64_t id) : ledger_(std::move(ledger)), id_(id) {}

    std::weak_ptr<Ledger> ledger_;
    uint64_t id_ = 0;
};

}  // namespace engine
