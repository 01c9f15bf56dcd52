#include "engine/backend/sdl/WindowSettler.h"

namespace engine::sdl {

WindowSettler::Settle WindowSettler::Observe(Vec2 recorded, Vec2 onScreen, bool fullscreen, Clock::time_point now) {
    if (recorded == onScreen) {
        disagreement_.reset();
        return Settle::None;
    }
    // A window that is still changing on screen is a manager at work: wait for it to hold still.
    if (!disagreement_ || disagreement_->onScreen != onScreen) {
        disagreement_ = Disagreement{onScreen, now};
        return Settle::None;
    }
    if (now - disagreement_->since < kPatience) return Settle::None;
    disagreement_.reset();
    return fullscreen ? Settle::Withdraw : Settle::TakeScreenSize;
}

}  // namespace engine::sdl
