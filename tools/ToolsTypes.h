#pragma once
// Registers the tools library's component types and enumerations, so scenes can name them and the driver can read
// the scheduler's clock.
namespace engine {
class Registry;
}

namespace CorvelTools {

void RegisterToolsTypes(engine::Registry& registry);

}  // namespace CorvelTools
