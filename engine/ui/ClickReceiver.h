#pragma once
// A component that wants pointer clicks implements this as well. Every click-receiving component (active and enabled)
// on the clicked object receives the click.
#include "engine/ui/Vec2.h"

namespace engine {

struct PointerClick {
    Vec2 screenPosition;  // where the click landed; (0, 0) for a tap aimed at an object
    bool aimed = false;   // a tap on an object (driver, accessibility) rather than a screen position
};

class ClickReceiver {
public:
    virtual ~ClickReceiver() = default;
    virtual void OnPointerClick(const PointerClick& click) = 0;

protected:
    ClickReceiver() = default;
    ClickReceiver(const ClickReceiver&) = default;
    ClickReceiver& operator=(const ClickReceiver&) = default;
};

}  // namespace engine
