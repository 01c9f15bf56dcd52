#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/event/Event.h"

namespace engine {
namespace {

TEST(Event, StartsWithADoNothingHandlerAndRaisesInOrder) {
    Event<int> event;
    EXPECT_EQ(event.HandlerCount(), 1u);
    event.Raise(1);  // safe with no subscriber
    std::vector<int> seen;
    Subscription a = event.Add([&](int v) { seen.push_back(v); });
    event.Add([&](int v) { seen.push_back(v * 10); });
    event.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 20}));
    event.Remove(a);
    event.Remove(a);  // twice changes nothing
    event.Remove(0);  // nor does the do-nothing handler's id
    event.Raise(3);
    EXPECT_EQ(seen, (std::vector<int>{2, 20, 30}));
    EXPECT_EQ(event.HandlerCount(), 2u);
}

TEST(Event, HandlersMayChangeTheListWhileItIsRaised) {
    Event<> event;
    int calls = 0;
    Subscription self = 0;
    self = event.Add([&] {
        ++calls;
        event.Remove(self);
        event.Add([&] { ++calls; });
    });
    event.Raise();  // works on a snapshot: the new handler waits for the next raise
    EXPECT_EQ(calls, 1);
    event.Raise();
    EXPECT_EQ(calls, 2);
}

TEST(Event, ThreadsSubscribeWhileTheMainThreadRaises) {
    Event<> event;
    std::atomic<int> calls{0};
    std::atomic<bool> stop{false};
    constexpr int kThreads = 4, kPerThread = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i) {
                Subscription s = event.Add([&] { calls.fetch_add(1, std::memory_order_relaxed); });
                if (i % 2) event.Remove(s);
            }
        });
    std::thread raiser([&] {
        while (!stop.load()) event.Raise();
    });
    for (auto& t : threads) t.join();
    stop = true;
    raiser.join();
    // No subscription was lost to a race: every kept handler is there, exactly once.
    EXPECT_EQ(event.HandlerCount(), 1u + kThreads * kPerThread / 2);
    calls = 0;
    event.Raise();
    EXPECT_EQ(calls.load(), kThreads * kPerThread / 2);
}

}  // namespace
}  // namespace engine
