#pragma once
// The analytics service the game reports to: initialise once, then progression events (a status and one progression
// name) and custom events (an identifier only). Nothing comes back: the game never learns whether an event arrived.
#include <string_view>

namespace services {

enum class ProgressionStatus { Complete, Fail };

// "complete" or "fail", as events and scripts write them.
std::string_view ProgressionStatusName(ProgressionStatus status);

class Analytics {
public:
    virtual ~Analytics() = default;

    virtual void Initialize() = 0;
    virtual void ProgressionEvent(ProgressionStatus status, std::string_view name) = 0;
    virtual void CustomEvent(std::string_view id) = 0;
};

}  // namespace services
