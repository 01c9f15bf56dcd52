// A delayed call may schedule more delayed calls while it runs, which moves the engine's list of them; the running
// call's name must survive that, for the caller and for the failure line.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace engine {
namespace {

class Spawner : public Component {
public:
    static constexpr std::string_view kTypeName = "Spawner";
};

TEST(DelayedCalls, ANameOutlivesTheListMovingDuringItsCall) {
    Engine engine;
    std::string seen;
    engine.SetOperationCaller([&](Component& target, std::string_view operation, std::string* error) {
        for (int i = 0; i < 500; ++i) target.Invoke("Later", 10);  // far past the list's first capacity
        seen = std::string(operation);
        *error = "it refuses";
        return false;
    });
    auto& spawner = engine.CreateObject("S").AddComponent<Spawner>();
    spawner.Invoke("ShowGainedCoinsPanelAfterTheRound", 0);
    engine.log().StartCapture();
    engine.RunFrame(0.02);
    EXPECT_EQ(seen, "ShowGainedCoinsPanelAfterTheRound");
    auto lines = engine.log().TakeCaptured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Trying to invoke Spawner.ShowGainedCoinsPanelAfterTheRound failed: it refuses");
    EXPECT_TRUE(spawner.IsInvoking("Later"));
    EXPECT_FALSE(spawner.IsInvoking("ShowGainedCoinsPanelAfterTheRound"));
}

}  // namespace
}  // namespace engine
