// The shared audio sources, reached through the Database holder.
#include <gtest/gtest.h>

#include "game/ui/Database.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

class DatabaseTest : public test::GameFixture {};

TEST_F(DatabaseTest, TheSharedAudioSourcesArePublishedWhenTheHolderIsCreated) {
    Install();
    engine::SceneObject& holder = engine_.CreateObject("Database");
    Database& database = holder.AddComponent<Database>();
    EXPECT_EQ(Database::Instance(engine_), &database);
    engine_.Destroy(holder);
    Frame();
    EXPECT_EQ(Database::Instance(engine_), nullptr);
}

}  // namespace
}  // namespace game
