/*
 * Turns controller names into shared controllers and remembers how each load went. Find does the
 * work: it checks the name, looks in the cache, reads the file on a miss and answers from the
 * stored entry. LoadAll passes the names listed by Names through Find, so it fills the same cache
 * and later requests for those names read no file.
 */
#include "engine/anim/AnimatorControllerLibrary.h"

#include <algorithm>
#include <system_error>

#include "engine/json/JsonDescribe.h"

namespace engine {

AnimatorControllerLibrary::AnimatorControllerLibrary(std::filesystem::path dir, std::string labelDir,
                                                     std::shared_ptr<const EventCallResolver> calls)
    : dir_(std::move(dir)), labelDir_(std::move(labelDir)), calls_(std::move(calls)) {}

bool AnimatorControllerLibrary::ValidName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Find(std::string_view name, std::string* error) {
    auto fail = [&](std::string message) -> std::shared_ptr<const AnimatorController> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    if (!ValidName(name)) return fail(QuoteText(name) + " is not an animator controller name");
    auto it = cache_.find(name);
    if (it == cache_.end()) {
        const std::string file = std::string(name) + ".json";
        std::error_code ec;
        // A missing file is reported but not cached, so one added later is found by the next call.
        // With the error code, a file system failure counts as missing instead of throwing.
        if (!std::filesystem::is_regular_file(dir_ / file, ec))
            return fail("no animator controller " + QuoteText(name) + " (" + labelDir_ + "/" + file + " does not exist)");
        Entry entry;
        entry.controller = AnimatorController::FromFile(dir_ / file, std::string(name), labelDir_ + "/" + file, calls_,
                                                        &entry.error);
        // A failed load is stored too, as a null controller with its message. Later calls repeat
        // that line without reading the file, so correcting the file has no effect on this library
        // object.
        it = cache_.emplace(std::string(name), std::move(entry)).first;
    }
    if (!it->second.controller) return fail(it->second.error);
    return it->second.controller;
}

std::vector<std::string> AnimatorControllerLibrary::LoadAll() {
    std::vector<std::string> problems;
    for (const std::string& name : Names()) {
        std::string error;
        if (!Find(name, &error)) problems.push_back(std::move(error));
    }
    return problems;
}

std::vector<std::string> AnimatorControllerLibrary::Names() const {
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened gives an empty list, and a failure while advancing ends the
    // list early; neither throws.
    for (std::filesystem::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() != ".json" || !it->is_regular_file(ec)) continue;
        std::string stem = path.stem().string();
        if (ValidName(stem)) names.push_back(std::move(stem));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
