#pragma once
// Spins its scene object about the vertical axis at 100 degrees a second of game time, from the turn it had when it
// started; the other two angles stay as they were, and the angle keeps growing past 360.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Vec3.h"

namespace engine {
class Registry;
}

namespace game {

class Rotate : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Rotate";
    static constexpr float kDegreesPerSecond = 100;

    engine::Vec3 angle() const { return angle_; }

    static void Register(engine::Registry& registry);

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    engine::Vec3 angle_;  // the object's turn in the world, Euler degrees
};

}  // namespace game
