#pragma once
// Lets controls of a layout show and hide an object: put it on the panel, and bind a button's click to its
// SetActive(false) ("close"), SetActive(true) or Toggle(). It acts on its own scene object, so it works while that
// object is hidden, before any of its components were ever created.
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class Registry;

class ActiveSwitch : public Component {
public:
    static constexpr std::string_view kTypeName = "ActiveSwitch";

    void SetActive(bool active);
    void Toggle();

    static void Register(Registry& registry);
};

}  // namespace engine
