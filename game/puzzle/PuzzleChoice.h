#pragma once
// Which catalogue entries the next round may be drawn from, given the player's progress list. A pure function of the
// two lists, so it can be tested by table and measured on large catalogues.
//
// Entries never played come first, lowest level number first; once every entry has a record, only the lost (or
// skipped) entries of the lowest level number of the whole catalogue are offered again. An empty answer means every
// such entry is won: the catalogue is finished.
//
// An entry's record is the first progress record with its catalogue index; records with indexes outside the
// catalogue are ignored. Linear in the sizes of both lists.
#include <cstdint>
#include <span>
#include <vector>

#include "game/puzzle/Level.h"
#include "game/puzzle/LevelSaveData.h"

namespace game {

// Catalogue indexes of the candidates, in catalogue order.
std::vector<int32_t> PuzzleCandidates(std::span<const Level> levels, std::span<const LevelSaveData> records);

// The position in `records` of the first record of catalogue entry `levelIndex`, or -1 when it has none.
int64_t FindLevelRecord(std::span<const LevelSaveData> records, int32_t levelIndex);

}  // namespace game
