#pragma once
// The values a stored record may hold. A record read back from the store can carry what no play could have made
// (edited by hand, written by a broken build): a negative coin count, a progress entry at a catalogue index that no
// catalogue can reach. Loading brings such a record into range and keeps the rest of the player's progress:
//   - coins below 0 become 0 (the top of the range, 2147483647, is a real balance and stays);
//   - progress entries whose levelIndex is below 0 or at kMaxCatalogueIndex or beyond are dropped, the others kept in
//     their order. An index beyond today's catalogue but within that bound stays: the catalogue only ever grows.
#include <cstdint>
#include <string>

#include "game/puzzle/CatalogueLoader.h"
#include "game/save/SaveData.h"

namespace game {

// No catalogue holds an entry at this index: a catalogue file is at most kMaxCatalogueBytes long and every entry
// takes more than one byte of it.
inline constexpr int64_t kMaxCatalogueIndex = static_cast<int64_t>(kMaxCatalogueBytes);

// Changes what is out of range as described above; answers what it changed, for one log line ("coins -50, set to 0;
// 2 progress entries at no possible puzzle dropped (levelIndex -7, 1000000000)"), or "" when the record was in range.
std::string BringIntoRange(SaveData& record);

}  // namespace game
