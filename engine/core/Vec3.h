#pragma once
// A plain three-component vector for positions, Euler rotations and scales.
namespace engine {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

}  // namespace engine
