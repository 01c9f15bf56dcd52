// Stored progress refers to catalogue positions, so the shipped order is frozen in assets/levels.order.txt: a puzzle
// may be appended, never moved, replaced or removed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/content/ContentFiles.h"

namespace content {
namespace {

TEST(CatalogueOrder, EveryRecordedPositionKeepsItsPuzzleAndTheListCoversTheCatalogue) {
    std::string error;
    const auto levels = ShippedCatalogue(&error);
    ASSERT_TRUE(levels) << error;
    const std::vector<std::string> order = ReadListLines(::test::ShippedAssets() / "levels.order.txt");
    ASSERT_FALSE(order.empty()) << "assets/levels.order.txt is missing or empty";

    for (size_t i = 0; i < order.size(); ++i) {
        if (i >= levels->size()) {
            ADD_FAILURE() << "position " << i << " (" << order[i] << ") and later are gone from assets/levels.json; "
                          << "shipped puzzles cannot be removed";
            break;
        }
        EXPECT_EQ((*levels)[i].correctName, order[i])
            << "position " << i << " held " << order[i] << " and now holds " << (*levels)[i].correctName
            << ": saved progress would attach to the wrong puzzle; append new puzzles instead";
    }
    EXPECT_EQ(levels->size(), order.size())
        << "assets/levels.json has puzzles that assets/levels.order.txt does not record: run scripts/order-catalogue";
}

}  // namespace
}  // namespace content
