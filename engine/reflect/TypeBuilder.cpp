/*
 * Builds the error texts for operation calls that cannot run or that throw.
 */
#include "engine/reflect/TypeBuilder.h"

namespace engine::detail {

// ReadArgs indexes the array without checking its size, so this must pass first; zero parameters
// still need [], not null.
bool CheckArity(const nlohmann::json& args, size_t expected, ConvertError& error) {
    if (!args.is_array()) return error.Fail("expected an array of arguments, got " + std::string(JsonKind(args)));
    if (args.size() == expected) return true;
    auto count = [](size_t n) { return std::to_string(n) + (n == 1 ? " argument" : " arguments"); };
    return error.Fail("takes " + count(expected) + ", got " + std::to_string(args.size()));
}

std::string FailedMessage(const std::exception& e) { return std::string("failed: ") + e.what(); }

// Counts from 1: ArgsReady passes I + 1.
std::string GoneMessage(size_t argument) { return "argument " + std::to_string(argument) + ": the object is gone"; }

}  // namespace engine::detail
