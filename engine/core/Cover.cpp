/*
 * Ends a cover by erasing its entry from the shared ledger, telling the engine when the last one
 * goes.
 */
#include "engine/core/Cover.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

Cover& Cover::operator=(Cover&& other) noexcept {
    if (this != &other) {
        Reset();
        ledger_ = std::move(other.ledger_);
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

void Cover::Reset() {
    // Cleared before anything is notified, so a Reset reached again from a focus notification
    // finds nothing to remove.
    const uint64_t id = id_;
    id_ = 0;
    const std::shared_ptr<Ledger> ledger = ledger_.lock();
    ledger_.reset();
    if (!ledger || id == 0) return;
    const size_t removed = std::erase_if(ledger->entries, [id](const Ledger::Entry& entry) { return entry.id == id; });
    if (removed > 0 && ledger->entries.empty() && ledger->engine) ledger->engine->Uncovered();
}

}  // namespace engine
