// Plays saved inputs through a fuzz target once each, without libFuzzer: the suite runs every target over its seed
// corpus and its regression inputs this way under any compiler, so a finding that was fixed stays fixed.
//
//   save_record_replay fuzz/corpus/save_record fuzz/regressions/save_record
//
// Each argument is a file or a folder of files (taken in name order). The name of each input is written before it
// runs, so a crash names the input that caused it; the target itself aborts on a broken rule.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/json/BoundedFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// Far larger than any input the fuzzer makes (-max_len) or a seed needs.
constexpr size_t kMaxInputBytes = 16u << 20;

bool Collect(const fs::path& given, std::vector<fs::path>& inputs) {
    std::error_code ec;
    if (fs::is_regular_file(given, ec)) {
        inputs.push_back(given);
        return true;
    }
    if (!fs::is_directory(given, ec)) {
        std::fprintf(stderr, "replay: %s is neither a file nor a folder\n", given.string().c_str());
        return false;
    }
    std::vector<fs::path> found;
    for (fs::directory_iterator entry(given, ec), end; !ec && entry != end; entry.increment(ec))
        if (entry->is_regular_file(ec)) found.push_back(entry->path());
    if (ec) {
        std::fprintf(stderr, "replay: cannot list %s (%s)\n", given.string().c_str(), ec.message().c_str());
        return false;
    }
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i)
        if (!Collect(argv[i], inputs)) return 2;
    if (inputs.empty()) {
        std::fprintf(stderr, "replay: no inputs given\n");
        return 2;
    }
    for (const fs::path& input : inputs) {
        std::string error;
        const std::optional<std::string> bytes = engine::ReadBoundedFile(input, kMaxInputBytes, &error);
        if (!bytes) {
            std::fprintf(stderr, "replay: %s %s\n", input.string().c_str(), error.c_str());
            return 2;
        }
        std::fprintf(stderr, "replay: %s\n", input.string().c_str());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    }
    std::printf("replay: %zu inputs ran\n", inputs.size());
    return 0;
}
