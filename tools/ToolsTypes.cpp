#include "tools/ToolsTypes.h"

#include "engine/reflect/Registry.h"
#include "tools/events/EventManagerTools.h"
#include "tools/events/EventTimeMode.h"
#include "tools/routines/IEnumeratorTools.h"

namespace CorvelTools {

void RegisterToolsTypes(engine::Registry& registry) {
    using Iteration = IEnumeratorTools::TimerIteration;
    using Order = IEnumeratorTools::CallOrder;
    registry.Enum<EventTimeMode>("EventTimeMode", {{"Scaled", EventTimeMode::Scaled}, {"Unscaled", EventTimeMode::Unscaled}});
    registry.Enum<Iteration>("TimerIteration", {{"DeltaTime", Iteration::DeltaTime},
                                                {"UnscaledDeltaTime", Iteration::UnscaledDeltaTime},
                                                {"FixedDeltaTime", Iteration::FixedDeltaTime},
                                                {"FixedUnscaledDeltaTime", Iteration::FixedUnscaledDeltaTime}});
    registry.Enum<Order>("CallOrder", {{"Before", Order::Before}, {"After", Order::After}});

    // The clock copies are the engine's to set: read-only from scenes and the driver.
    registry.Add<EventManagerTools>()
        .StaticField("time", static_cast<const float*>(&EventManagerTools::time))
        .StaticField("timeScale", static_cast<const float*>(&EventManagerTools::timeScale))
        .StaticField("deltaTime", static_cast<const float*>(&EventManagerTools::deltaTime))
        .StaticField("unscaledDeltaTime", static_cast<const float*>(&EventManagerTools::unscaledDeltaTime))
        .StaticProperty("entriesCount", [] { return EventManagerTools::EntriesCount(); })
        .StaticProperty("Instance", [] { return EventManagerTools::Instance().handleAs<EventManagerTools>(); });

    registry.Add<IEnumeratorTools>().StaticProperty(
        "Instance", [] { return IEnumeratorTools::Instance().handleAs<IEnumeratorTools>(); });
}

}  // namespace CorvelTools
