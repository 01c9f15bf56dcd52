// Feeds arbitrary bytes to the scene loader with every engine widget registered: a scene is either refused with a
// message or built whole into a live engine, and neither path may crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/EngineTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Registry* registry = [] {
        auto* r = new engine::Registry;  // lives for the whole fuzzing process
        engine::RegisterEngineTypes(*r);
        return r;
    }();
    engine::Engine engine;
    engine::SceneLoader loader(*registry);
    std::string error;
    auto build = loader.PrepareText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", &engine,
                                    &error);
    if (!build) {
        if (error.empty()) std::abort();
        return 0;
    }
    engine.BeginBatch();
    build(engine);
    engine.EndBatch();
    engine.RunFrame(1.0 / 60);
    return 0;
}
