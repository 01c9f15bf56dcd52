// Loading a catalogue against parsing its text: everything the loader adds (reading the records, checking every
// answer and message) must stay a small multiple of the parse it cannot avoid.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/json/ParseJson.h"
#include "game/puzzle/CatalogueLoader.h"
#include "tests/support/FileText.h"

namespace {

// The shipped catalogue's entries repeated until there are `entries` of them.
std::string CatalogueText(int64_t entries) {
    const std::string text = test::ReadFile(std::filesystem::path(KALIMOR_SOURCE_ASSETS) / "levels.json").value_or("");
    std::string error;
    const std::optional<nlohmann::json> shipped = engine::ParseJson(text, engine::kDefaultJsonDepth, &error);
    if (!shipped || !shipped->is_array() || shipped->empty()) return "[]";
    nlohmann::json out = nlohmann::json::array();
    for (int64_t i = 0; i < entries; ++i) out.push_back((*shipped)[static_cast<size_t>(i) % shipped->size()]);
    return out.dump();
}

void BM_CatalogueParse(benchmark::State& state) {
    const std::string text = CatalogueText(state.range(0));
    for (auto _ : state) {
        std::string error;
        auto value = engine::ParseJson(text, engine::kDefaultJsonDepth, &error);
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CatalogueParse)->Arg(2000);

void BM_CatalogueLoad(benchmark::State& state) {
    const std::string text = CatalogueText(state.range(0));
    for (auto _ : state) {
        std::string error;
        auto catalogue = game::LoadCatalogueText(text, "levels.json", &error);
        if (!catalogue) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(catalogue);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// 2,000 for the ratio to the parse; the rest for the growth from 100 to 100,000 entries (text far beyond what a
// catalogue file may hold, for how the loader's work grows).
BENCHMARK(BM_CatalogueLoad)->Arg(2000)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
