#pragma once
// Lets a physical keyboard type into the TextInput on the same object, and shows what it holds: while the field is
// focused (a click on it, or its screen opening), the text typed each frame is added (the input's limit applies),
// Backspace takes off the last character and Return clicks the submit button. Every change of the text, typed or
// set by code, is copied to the label.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/event/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
class Registry;
}

namespace game {

class TypingField : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "TypingField";

    engine::Handle<engine::Text> label;
    engine::Handle<engine::Button> submit;

    static void Register(engine::Registry& registry);

protected:
    void OnStart() override;
    void OnActivated() override;
    void OnFrame() override;

private:
    engine::Subscription changed_;
};

}  // namespace game
