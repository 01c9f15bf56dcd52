#pragma once
// A countdown from a random whole number of hours (1 to 24, drawn when it starts), one second a second, written into
// every text of `timerTexts` as "23h 59m 59s", "1h 0m 5s", "59s" (a part only once the time reaches it). After "0s"
// it hides its object for good.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace engine {
class Registry;
}

namespace game {

class RandomTimerText : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "RandomTimerText";
    static constexpr int32_t kSecondsPerHour = 3600;

    int32_t timer = 0;  // seconds left; drawn anew when it starts
    std::vector<engine::Handle<engine::Text>> timerTexts;

    // Called by name once a second from the start on.
    void ReduceOneSecond();
    // "{h}h {m}m {s}s" with the hours and minutes left out below an hour and below a minute.
    static std::string TimeLeftText(int32_t seconds);

    static void Register(engine::Registry& registry);

protected:
    void OnStart() override;
};

}  // namespace game
