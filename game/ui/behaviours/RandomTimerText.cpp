/*
 * Counts a random span down through a repeating call by name, which updates the labels and finally
 * cancels itself.
 */
#include "game/ui/behaviours/RandomTimerText.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"

namespace game {

void RandomTimerText::OnStart() {
    // The upper bound is exclusive: the draw is 1 to 24, so timer starts between 3600 and 86400.
    timer = engine().random().Range(1, 25) * kSecondsPerHour;
    InvokeRepeating("ReduceOneSecond", 0, 1);
}

std::string RandomTimerText::TimeLeftText(int32_t seconds) {
    std::string text;
    if (seconds >= kSecondsPerHour) text += std::to_string(seconds / kSecondsPerHour) + "h ";
    // The modulo drops whole hours: 3605 seconds give 60 minutes, shown as 0, hence "1h 0m 5s".
    if (seconds >= 60) text += std::to_string((seconds / 60) % 60) + "m ";
    return text + std::to_string(seconds % 60) + "s";
}

void RandomTimerText::ReduceOneSecond() {
    --timer;
    // Zero is still displayed; the tick after it reaches -1 and ends the countdown.
    if (timer < 0) {
        CancelInvoke("ReduceOneSecond");
        object().SetActive(false);
        return;
    }
    const std::string text = TimeLeftText(timer);
    for (const auto& label : timerTexts)
        if (engine::Text* shown = label.Get()) shown->text = text;
}

void RandomTimerText::Register(engine::Registry& registry) {
    registry.Add<RandomTimerText>()
        .Field("timer", &RandomTimerText::timer)
        .Field("timerTexts", &RandomTimerText::timerTexts)
        .Operation("ReduceOneSecond", &RandomTimerText::ReduceOneSecond);
}

}  // namespace game
