#pragma once
// Animation events' direct calls through the component registry: the component type and operation by name, the
// arguments converted once (plain values only: an event has no scene to resolve object references in).
#include "engine/anim/EventCallResolver.h"

namespace engine {

class Registry;

class RegistryEventCalls : public EventCallResolver {
public:
    // The registry must outlive this and every call it prepares.
    explicit RegistryEventCalls(const Registry& registry) : registry_(&registry) {}

    bool Check(std::string_view component, std::string_view method, const nlohmann::json& args,
               std::string* error) const override;
    BoundCall Prepare(SceneObject& object, std::string_view component, std::string_view method,
                      const nlohmann::json& args, std::string* error) const override;

private:
    const OperationInfo* Operation(std::string_view component, std::string_view method, std::string* error) const;

    const Registry* registry_;
};

}  // namespace engine
