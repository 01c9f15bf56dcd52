// Feeds arbitrary bytes through the depth-limited parser and the record reader. Besides not crashing, every text that
// reads as a record must write back to text that reads as the same record and writes identically again, and the
// direct writer's text must be the json value path's (ToJson, then nlohmann's dump) byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/ParseJson.h"
#include "engine/json/RecordJson.h"

namespace fuzz_record {

enum class Kind : int8_t { Word = -1, Picture = 3 };

struct Level {
    int32_t levelIndex = 0;
    bool wonLevel = false;
    std::optional<uint8_t> stars;
    bool operator==(const Level&) const = default;
};
KALIMOR_RECORD(Level, levelIndex, wonLevel, stars);

struct Save {
    bool sound = true;
    bool music = true;
    std::vector<Level> levelSaveDatas;
    int coins = 250;
    uint64_t playSeconds = 0;
    int16_t offset = 0;
    float volume = 1.0f;
    double ratio = 0.5;
    Kind kind = Kind::Word;
    std::string name;
    std::vector<std::vector<std::string>> words;
    std::optional<Level> current;
    bool operator==(const Save&) const = default;
};
KALIMOR_RECORD(Save, sound, music, levelSaveDatas, coins, playSeconds, offset, volume, ratio, kind, name, words,
               current);

}  // namespace fuzz_record

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<nlohmann::json> value = engine::ParseJson(text, engine::kDefaultJsonDepth, &error);
    if (!value) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();  // one line, always
        return 0;
    }
    fuzz_record::Save save;
    const fuzz_record::Save defaults;
    if (!engine::FromJson(*value, save, &error)) {
        if (!(save == defaults) || error.empty()) std::abort();  // a failed read must leave the record as it was
        return 0;
    }
    const std::string written = engine::ToJsonText(save);
    if (written != engine::ToJson(save).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace))
        std::abort();
    fuzz_record::Save again;
    if (!engine::FromJsonText(written, again, &error)) std::abort();
    if (!(again == save)) std::abort();
    if (engine::ToJsonText(again) != written) std::abort();
    return 0;
}
