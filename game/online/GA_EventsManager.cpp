/*
 * Turns a puzzle's outcome into an analytics event: a static report finds the engine's analytics
 * service, builds the text from the level index and sends it. The reports keep no state and need
 * no component instance. Initialisation sits apart in OnStart, and the reports do not check that
 * it has run.
 */
#include "game/online/GA_EventsManager.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "game/GameServices.h"

namespace game {

namespace {

// The analytics service of the engine's game; null when it has no services (nothing to report to).
services::Analytics* AnalyticsOf(const engine::Engine& engine) {
    // Looked up afresh for each report, not cached, so no pointer is kept past the life of the
    // services.
    const GameServices* services = GameServices::Of(engine);
    return services ? &services->analytics() : nullptr;
}

}  // namespace

std::string GA_EventsManager::WinEventName(int levelIndex) { return "Level Win: " + std::to_string(levelIndex); }
std::string GA_EventsManager::LoseEventName(int levelIndex) { return "Level Lost: " + std::to_string(levelIndex); }
std::string GA_EventsManager::ReportEventName(int levelIndex) {
    return "Level Reported: " + std::to_string(levelIndex);
}

void GA_EventsManager::OnWinLevel(engine::Engine& engine, int levelIndex) {
    if (services::Analytics* analytics = AnalyticsOf(engine))
        analytics->ProgressionEvent(services::ProgressionStatus::Complete, WinEventName(levelIndex));
}

void GA_EventsManager::OnLoseLevel(engine::Engine& engine, int levelIndex) {
    if (services::Analytics* analytics = AnalyticsOf(engine))
        analytics->ProgressionEvent(services::ProgressionStatus::Fail, LoseEventName(levelIndex));
}

void GA_EventsManager::ReportLevel(engine::Engine& engine, int levelIndex) {
    if (services::Analytics* analytics = AnalyticsOf(engine)) analytics->CustomEvent(ReportEventName(levelIndex));
}

// Logs the lack of services once at start, because the reports themselves skip sending without a
// word.
void GA_EventsManager::OnStart() {
    if (const GameServices* services = GameServices::Of(engine()))
        services->analytics().Initialize();
    else
        engine().log().Error("GA_EventsManager: no GameServices are installed, so no analytics are sent");
}

void GA_EventsManager::Register(engine::Registry& registry) {
    // Static operations take the engine as an argument, so a caller by name needs no instance
    // either.
    registry.Add<GA_EventsManager>()
        .StaticOperation("OnWinLevel", &GA_EventsManager::OnWinLevel)
        .StaticOperation("OnLoseLevel", &GA_EventsManager::OnLoseLevel)
        .StaticOperation("ReportLevel", &GA_EventsManager::ReportLevel);
}

}  // namespace game
