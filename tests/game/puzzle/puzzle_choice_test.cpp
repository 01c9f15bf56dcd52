/*
 * Checks which catalogue entries a player may be offered next, given the saved records. Answers
 * are positions in the catalogue, not level numbers. Unplayed entries come first, from the lowest
 * level number that still has some; once all are played, only lost entries of the lowest level
 * number are left, and no candidates means finished.
 */
#include "game/puzzle/PuzzleChoice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace game {
namespace {

using ::testing::ElementsAreArray;

// Entries differ only in level number, so two with the same number compare equal and position
// alone tells them apart.
std::vector<Level> Catalogue(std::vector<int32_t> levelNumbers) {
    std::vector<Level> levels;
    for (int32_t number : levelNumbers) {
        Level entry;
        entry.correctName = "قط";
        entry.level = number;
        levels.push_back(entry);
    }
    return levels;
}

struct ChoiceCase {
    const char* what;
    std::vector<int32_t> levels;
    std::vector<LevelSaveData> records;
    std::vector<int32_t> candidates;

    // GoogleTest finds this overload by argument-dependent lookup and prints the sentence instead
    // of the raw bytes.
    friend void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.what; }
};

class PuzzleChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PuzzleChoiceTest, OffersTheRightEntries) {
    const ChoiceCase& c = GetParam();
    const std::vector<Level> levels = Catalogue(c.levels);
    // Order counts too: records for 2, 0 and 1 still give {0, 2}, in catalogue order.
    EXPECT_THAT(PuzzleCandidates(levels, c.records), ElementsAreArray(c.candidates)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    ByLevelGroupsAndRecords, PuzzleChoiceTest,
    ::testing::Values(
        ChoiceCase{"new player: both entries of the lowest level number", {1, 1, 2}, {}, {0, 1}},
        ChoiceCase{"lowest level number wherever it sits in the catalogue", {3, 2, 5, 2}, {}, {1, 3}},
        ChoiceCase{"unplayed entries come before a lost one of a lower level", {1, 1, 2}, {{0, true}, {1, false}}, {2}},
        ChoiceCase{"a lost entry waits while an entry of its level is unplayed", {1, 1}, {{0, false}}, {1}},
        ChoiceCase{"all played: the lost entries of the lowest level", {1, 1, 2}, {{0, true}, {1, false}, {2, false}}, {1}},
        ChoiceCase{"all played: skipped ones count as lost", {1, 1, 1}, {{2, false}, {0, false}, {1, true}}, {0, 2}},
        ChoiceCase{"all played, lowest level won, a higher one lost: finished", {1, 1, 2},
                   {{0, true}, {1, true}, {2, false}}, {}},
        ChoiceCase{"everything won: finished", {1, 2}, {{1, true}, {0, true}}, {}},
        ChoiceCase{"the first record of an entry decides", {1, 1}, {{0, false}, {1, true}, {0, true}}, {0}},
        ChoiceCase{"records outside the catalogue are ignored", {4}, {{7, true}, {-1, true}}, {0}},
        ChoiceCase{"empty catalogue", {}, {{0, true}}, {}}));

TEST(PuzzleChoice, EqualEntriesAreSeparatePuzzles) {
    std::vector<Level> levels = Catalogue({1, 1});
    ASSERT_EQ(levels[0], levels[1]);
    const std::vector<LevelSaveData> records{{0, true}};
    // The win at position 0 must not mark its equal twin at position 1 as played.
    EXPECT_THAT(PuzzleCandidates(levels, records), ElementsAreArray({1}));
}

TEST(PuzzleChoice, FindsTheFirstRecordOfAnEntry) {
    const std::vector<LevelSaveData> records{{4, false}, {2, true}, {4, true}};
    // The result is a position in the records: index 4 sits at 0 and 2, and the first is returned.
    EXPECT_EQ(FindLevelRecord(records, 4), 0);
    EXPECT_EQ(FindLevelRecord(records, 2), 1);
    EXPECT_EQ(FindLevelRecord(records, 3), -1);
}

}  // namespace
}  // namespace game
