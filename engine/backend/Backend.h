#pragma once
// The world outside the engine, as one bundle a front end hands the runtime: where frames are drawn, where input
// and time come from and where sound goes. Each piece is one interface of this folder; the headless backend
// (headless/HeadlessBackend.h) and the SDL backend fill them in. Pictures, fonts and sounds are looked up through a
// ResourceStore made from the assets folder, the same for every backend.
#include <memory>

#include "engine/backend/AudioOutput.h"
#include "engine/backend/InputSource.h"
#include "engine/backend/Renderer.h"
#include "engine/backend/TimeSource.h"

namespace engine {

struct Backend {
    Renderer* renderer = nullptr;         // null: frames are not drawn
    InputSource* input = nullptr;         // null: only what code queues on the host
    TimeSource* time = nullptr;           // required: the length of each frame
    std::shared_ptr<AudioOutput> audio;   // null: sources keep their state and make no sound
};

}  // namespace engine
