/*
 * Checks that UtcTimestamp turns a system_clock time into UTC text with whole seconds, on dates
 * where calendar arithmetic tends to slip.
 */
#include "engine/platform/WallClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

using std::chrono::system_clock;

TEST(WallClock, WritesUtcToTheSecondAcrossDaysLeapYearsAndTheEpoch) {
    using namespace std::chrono;
    // The 1969 case lies one second before the epoch, so its count is negative and must still land
    // on the previous day. 2000 was a leap year despite ending in 00.
    const std::vector<std::pair<system_clock::time_point, std::string>> cases = {
        {system_clock::time_point{}, "1970-01-01T00:00:00Z"},
        {sys_days{2024y / February / 29} + 23h + 59min + 59s + 999ms, "2024-02-29T23:59:59Z"},  // cut, not rounded
        {sys_days{2000y / March / 1}, "2000-03-01T00:00:00Z"},
        {sys_days{1969y / December / 31} + 23h + 59min + 59s, "1969-12-31T23:59:59Z"},
        {sys_days{2100y / January / 2} + 7h + 5min + 3s, "2100-01-02T07:05:03Z"},  // past 32-bit time_t
    };
    for (const auto& [when, text] : cases) EXPECT_EQ(UtcTimestamp(when), text);
}

}  // namespace
}  // namespace engine
