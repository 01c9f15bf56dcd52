#pragma once
// Registers a record written with KALIMOR_RECORD: its registered fields are that line's fields, in the same order,
// so what the registry reads and writes and the record's own JSON never drift apart.
#include <string>
#include <tuple>
#include <utility>

#include "engine/json/Record.h"
#include "engine/reflect/Registry.h"

namespace engine {

template <Record R>
void RegisterRecord(Registry& registry, std::string name) {
    auto builder = registry.Record<R>(std::move(name));
    std::apply([&](const auto&... field) { (builder.Field(field.name, field.member), ...); }, RecordFields<R>());
}

}  // namespace engine
