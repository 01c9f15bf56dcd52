/*
 * Describes the tools' enumerations, components and resource record to a registry under the names
 * that scenes and the driver use. Nothing is made or read while registering: the lambdas are kept
 * and run at each access, on the engine or component handed to them. A property given one lambda
 * can only be read, and one given two can be written as well. Reading an Instance property is more
 * than a lookup, since it goes through the component's own Instance and may create the host
 * object.
 */
#include "tools/ToolsTypes.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "tools/events/EventManagerTools.h"
#include "tools/events/EventTimeMode.h"
#include "tools/audio/AudioManager.h"
#include "tools/network/NetworkManager.h"
#include "tools/resources/ResourcesTools.h"
#include "tools/routines/IEnumeratorTools.h"

namespace CorvelTools {

void RegisterToolsTypes(engine::Registry& registry) {
    using Iteration = IEnumeratorTools::TimerIteration;
    using Order = IEnumeratorTools::CallOrder;
    // The strings are what a lookup matches, separate from the C++ enumerators: "Unscaled" yields
    // 1 because EventTimeMode::Unscaled is 1. Renaming an enumerator leaves the outside name
    // alone; changing a string does not.
    registry.Enum<EventTimeMode>("EventTimeMode", {{"Scaled", EventTimeMode::Scaled}, {"Unscaled", EventTimeMode::Unscaled}});
    registry.Enum<Iteration>("TimerIteration", {{"DeltaTime", Iteration::DeltaTime},
                                                {"UnscaledDeltaTime", Iteration::UnscaledDeltaTime},
                                                {"FixedDeltaTime", Iteration::FixedDeltaTime},
                                                {"FixedUnscaledDeltaTime", Iteration::FixedUnscaledDeltaTime}});
    registry.Enum<Order>("CallOrder", {{"Before", Order::Before}, {"After", Order::After}});

    // The clock copies are the engine's to set: read-only from scenes and the driver.
    registry.Add<EventManagerTools>()
        .StaticProperty("time", [](engine::Engine& e) { return EventManagerTools::Static(e).time; })
        .StaticProperty("timeScale", [](engine::Engine& e) { return EventManagerTools::Static(e).timeScale; })
        .StaticProperty("deltaTime", [](engine::Engine& e) { return EventManagerTools::Static(e).deltaTime; })
        .StaticProperty("unscaledDeltaTime",
                        [](engine::Engine& e) { return EventManagerTools::Static(e).unscaledDeltaTime; })
        .StaticProperty("entriesCount", [](engine::Engine& e) { return EventManagerTools::EntriesCount(e); })
        .StaticProperty("Instance",
                        [](engine::Engine& e) { return EventManagerTools::Instance(e).handleAs<EventManagerTools>(); });

    registry.Add<IEnumeratorTools>().StaticProperty(
        "Instance", [](engine::Engine& e) { return IEnumeratorTools::Instance(e).handleAs<IEnumeratorTools>(); });

    // Writing ping goes through SetPing, so listeners of onPingChange are told of a different
    // value just as they are when a measured ping arrives.
    registry.Add<NetworkManager>()
        .Property("ping", [](const NetworkManager& m) { return m.Ping(); }, [](NetworkManager& m, int v) { m.SetPing(v); })
        .Property("isInternetConnected",
                  [](const NetworkManager& m) {
                      // Three states come out: true, false, or JSON null while no probe result has
                      // been published. The capitalised property below has no null state, because
                      // its getter throws in that case.
                      const std::optional<bool>& state = m.isInternetConnected();
                      return state ? nlohmann::json(*state) : nlohmann::json();
                  })
        .Property("IsInternetConnected", [](const NetworkManager& m) { return m.IsInternetConnected(); })
        .Property("probeRunning", [](const NetworkManager& m) { return m.probeRunning(); })
        .Property("timeServiceURL", [](const NetworkManager& m) { return m.timeServiceURL(); })
        // A script has no callback to give: the answer is logged.
        .Operation("GetServerTime",
                   [](NetworkManager& m) {
                       // The answer arrives after this lambda has returned, in a routine run by
                       // the shared host, which need not be `m`. The callback therefore captures
                       // the engine's log and not the component, which may be gone by then.
                       m.GetServerTime([&log = m.engine().log()](NetworkManager::Result r) {
                           log.Info("NetworkManager: server time: success " + std::string(r.success ? "true" : "false") +
                                    ", currentFileTime " + std::to_string(r.currentFileTime));
                       });
                   })
        .StaticProperty("Instance",
                        [](engine::Engine& e) { return NetworkManager::Instance(e).handleAs<NetworkManager>(); });

    // Only a reader is given, because OnFixedStep compares against this value to notice a change
    // of time scale; a write from outside could hide one.
    registry.Add<AudioManager>()
        .Property("lastTimeScale", [](const AudioManager& m) { return m.lastTimeScale(); })
        .StaticProperty("Instance", [](engine::Engine& e) { return AudioManager::Instance(e).handleAs<AudioManager>(); });

    // The clip field refers to an asset kind that belongs to the engine's audio types. Those are
    // not registered here, so the caller registers them too, as the test fixture does.
    registry.Record<ResourceEntry>("ResourceEntry")
        .Field("object", &ResourceEntry::object)
        .Field("clip", &ResourceEntry::clip);
    registry.Add<ResourcesTools>().Field("resources", &ResourcesTools::resources);
}

}  // namespace CorvelTools
