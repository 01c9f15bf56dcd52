#pragma once
// A record with a field of every integer width and both floating kinds, for tests of the conversions that must keep
// each width's whole range: the JSON records, their text writer and the registry's fields.
#include <cstdint>

#include "engine/json/Record.h"

namespace test {

struct Widths {
    int8_t i8 = 0;
    uint8_t u8 = 0;
    int16_t i16 = 0;
    uint16_t u16 = 0;
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint64_t u64 = 0;
    float f = 0;
    double d = 0;
    bool operator==(const Widths&) const = default;
};
KALIMOR_RECORD(Widths, i8, u8, i16, u16, i32, u32, i64, u64, f, d);

}  // namespace test
