#pragma once
// Clamping for the widgets' 0..1 settings (fill, opacity); NaN counts as 0.
#include <algorithm>
#include <cmath>

namespace engine {

inline float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : (v > 0 ? 1.0f : 0.0f); }

}  // namespace engine
