// A row of places centred on what it shows: the answer slots of a short word sit in the middle, right to left, and a
// row too wide for its limit shrinks to fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/EngineTypes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RowLayout.h"

namespace engine {
namespace {

// Four places of 100 (the second 60 wide, pivot at its right edge) with 10 between them; the row may be 300 wide.
const char* const kScene = R"({"objects": [
  {"name": "Row", "components": [
    {"type": "RectTransform", "fields": {"size": [1000, 120]}},
    {"type": "RowLayout", "fields": {"spacing": 10, "rightToLeft": true, "maxWidth": 300}}], "children": [
    {"name": "A", "components": [{"type": "RectTransform", "fields": {"size": [100, 120]}}]},
    {"name": "B", "components": [{"type": "RectTransform", "fields": {"size": [60, 120], "pivot": [1, 0.5]}}]},
    {"name": "C", "components": [{"type": "RectTransform", "fields": {"size": [100, 120]}}]},
    {"name": "D", "active": false, "components": [{"type": "RectTransform", "fields": {"size": [100, 120]}}]}]}
]})";

class RowLayoutTest : public ::testing::Test {
protected:
    RowLayoutTest() {
        RegisterEngineTypes(registry);
        std::string error;
        SceneLoader::BuildStep build = SceneLoader(registry).PrepareText(kScene, "row.json", nullptr, &error);
        EXPECT_TRUE(build) << error;
        if (build) build(engine);
        row = engine.roots().front().get();
    }
    SceneObject& Child(const char* name) { return *row->FindChild(name); }
    float X(const char* name) { return Child(name).GetComponent<RectTransform>()->anchoredPosition.x; }

    Registry registry;
    Engine engine;
    SceneObject* row = nullptr;
};

TEST_F(RowLayoutTest, CentresTheActiveChildrenFirstOnTheRight) {
    engine.RunFrame(1.0 / 60);
    // 100 + 10 + 60 + 10 + 100 = 280 wide, from +140 down to -140.
    EXPECT_FLOAT_EQ(X("A"), 90);
    EXPECT_FLOAT_EQ(X("B"), 30);  // its centre at 0, its pivot (the right edge) at +30
    EXPECT_FLOAT_EQ(X("C"), -90);
    EXPECT_FLOAT_EQ(row->scale.x, 1);
}

TEST_F(RowLayoutTest, FollowsChildrenShownAndHiddenAndShrinksPastItsLimit) {
    Child("D").SetActive(true);
    Child("A").SetActive(false);
    engine.RunFrame(1.0 / 60);
    // B, C, D: 60 + 10 + 100 + 10 + 100 = 280.
    EXPECT_FLOAT_EQ(X("B"), 140);
    EXPECT_FLOAT_EQ(X("C"), 20);
    EXPECT_FLOAT_EQ(X("D"), -90);

    Child("A").SetActive(true);
    engine.RunFrame(1.0 / 60);
    // 390 wide against a limit of 300.
    EXPECT_FLOAT_EQ(row->scale.x, 300.0f / 390.0f);
    EXPECT_FLOAT_EQ(row->scale.y, 300.0f / 390.0f);
    EXPECT_FLOAT_EQ(X("A"), 145);

    Child("A").SetActive(false);
    engine.RunFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(row->scale.x, 1);
}

TEST_F(RowLayoutTest, LeftToRightStartsAtTheLeft) {
    row->GetComponent<RowLayout>()->rightToLeft = false;
    engine.RunFrame(1.0 / 60);
    EXPECT_FLOAT_EQ(X("A"), -90);
    EXPECT_FLOAT_EQ(X("B"), 30);  // the middle one, as before
    EXPECT_FLOAT_EQ(X("C"), 90);
}

}  // namespace
}  // namespace engine
