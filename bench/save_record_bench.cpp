// Saving the player's record durably through SaveDataManager and the preference store, against its two parts done
// plainly: nlohmann-json writing the same data as text, and one durable store write of a text of that size. The save
// (the record turned into text, then written) should cost little more than those two together, at every size up to
// the largest the game can meet: one progress entry per catalogue entry, and the largest catalogue the loader takes.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/json/RecordJson.h"
#include "engine/platform/TempFolder.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameServices.h"
#include "services/PlatformServices.h"
#include "game/puzzle/CatalogueLoader.h"
#include "game/save/SaveData.h"
#include "game/save/SaveDataManager.h"

namespace {

using nlohmann::json;

// The shortest entry a catalogue can hold (every required field at its shortest; a Latin letter is a key like the
// others), and so the most entries (and progress records) the loader's size cap allows: "[" entry ("," entry)* "]".
constexpr std::string_view kShortestEntry = R"({"spriteName":"a","correctName":"a","level":0})";
constexpr int64_t kLargestCatalogue = (game::kMaxCatalogueBytes - 1) / (kShortestEntry.size() + 1);

// The sizes measured: a long-played catalogue and the largest one.
void Sizes(benchmark::internal::Benchmark* b) { b->Arg(10000)->Arg(kLargestCatalogue); }
// And for the save itself, the growth from 100 to 100,000 progress entries.
void GrowthSizes(benchmark::internal::Benchmark* b) { Sizes(b->Arg(100)->Arg(1000)->Arg(100000)); }

// Empty when the loader still takes the shortest entry, else why not: the largest size is only right while it does.
std::string ShortestEntryRefused() {
    std::string error;
    if (game::LoadCatalogueText("[" + std::string(kShortestEntry) + "]", "the shortest entry", &error)) return {};
    return error;
}

// Every third puzzle lost, in the order played.
game::SaveData Progress(int64_t entries) {
    game::SaveData save;
    for (int64_t i = 0; i < entries; ++i) save.levelSaveDatas.push_back({static_cast<int32_t>(i), i % 3 != 0});
    return save;
}

json AsJson(const game::SaveData& save) {
    json records = json::array();
    for (const game::LevelSaveData& r : save.levelSaveDatas)
        records.push_back({{"levelIndex", r.levelIndex}, {"wonLevel", r.wonLevel}});
    return {{"sound", save.sound}, {"music", save.music}, {"levelSaveDatas", std::move(records)}, {"coins", save.coins},
            {"noAds", save.noAds}, {"doubleTime", save.doubleTime}, {"infiniteHints", save.infiniteHints}};
}

// A store in a folder of its own; the error is set when either cannot be made.
struct TempStore {
    std::optional<engine::TempFolder> dir;
    std::unique_ptr<engine::PreferenceStore> store;
    std::string error;

    TempStore() {
        dir = engine::TempFolder::Create("kalimor-bench-", &error);
        if (dir) store = engine::PreferenceStore::Open(dir->path() / "prefs.sqlite", &error);
    }
};

// Saves after each change `play` makes to the record, as at every real save moment after play.
template <class Play>
void SaveAfterEach(benchmark::State& state, Play play) {
    if (const std::string refused = ShortestEntryRefused(); !refused.empty()) {
        state.SkipWithError(refused.c_str());
        return;
    }
    TempStore temp;
    if (!temp.store) {
        state.SkipWithError(temp.error.c_str());
        return;
    }
    const std::unique_ptr<services::PlatformServices> services = services::PlatformServices::Scripted();
    engine::Engine engine;
    game::GameServices::Install(engine, *temp.store, services->bundle());
    auto& manager = engine.CreateObject("SaveDataManager").AddComponent<game::SaveDataManager>();
    game::SaveData& record = manager.SaveData();
    record = Progress(state.range(0));
    for (auto _ : state) {
        play(record);
        if (!manager.Save()) {
            state.SkipWithError("the save failed");
            break;
        }
    }
}

// A change that keeps the text's length, as most are: coins won or spent.
void BM_SaveRecord(benchmark::State& state) {
    SaveAfterEach(state, [](game::SaveData& record) { ++record.coins; });
}
BENCHMARK(BM_SaveRecord)->Apply(GrowthSizes);

// A change that makes the text longer: a puzzle played for the first time adds its progress entry.
void BM_SaveNewProgress(benchmark::State& state) {
    SaveAfterEach(state, [](game::SaveData& record) {
        record.levelSaveDatas.push_back({static_cast<int32_t>(record.levelSaveDatas.size()), true});
    });
}
BENCHMARK(BM_SaveNewProgress)->Apply(Sizes);

// Only nlohmann's dump of the data to compact text: the json value is built once, outside the timed loop.
void BM_JsonDump(benchmark::State& state) {
    const json value = AsJson(Progress(state.range(0)));
    for (auto _ : state) {
        std::string text = value.dump();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_JsonDump)->Apply(Sizes);

// The record's own writer (ToJsonText) on the same record, into fresh memory each time like the dump, to set beside it.
void BM_RecordJsonText(benchmark::State& state) {
    const game::SaveData record = Progress(state.range(0));
    for (auto _ : state) {
        std::string text = engine::ToJsonText(record);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_RecordJsonText)->Apply(Sizes);

void BM_PrefsWrite(benchmark::State& state) {
    TempStore temp;
    if (!temp.store) {
        state.SkipWithError(temp.error.c_str());
        return;
    }
    std::string text = AsJson(Progress(state.range(0))).dump();
    for (auto _ : state) {
        text.back() = text.back() == '}' ? ' ' : '}';  // a different text each time, of the same size
        temp.store->SetString("SaveData", text);
        if (!temp.store->Save()) {
            state.SkipWithError("the write failed");
            break;
        }
    }
}
BENCHMARK(BM_PrefsWrite)->Apply(Sizes);

}  // namespace
