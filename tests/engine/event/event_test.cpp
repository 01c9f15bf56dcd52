#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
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
    Subscription b = event.Add([&](int v) { seen.push_back(v * 10); });
    event.Raise(2);
    EXPECT_EQ(seen, (std::vector<int>{2, 20}));
    a.Reset();
    a.Reset();  // twice changes nothing
    EXPECT_FALSE(a.Active());
    event.Raise(3);
    EXPECT_EQ(seen, (std::vector<int>{2, 20, 30}));
    EXPECT_EQ(event.HandlerCount(), 2u);
}

TEST(Event, ASubscriptionRemovesItsHandlerWhenItDiesAndMovesWithoutDoingSo) {
    Event<> event;
    int calls = 0;
    std::optional<Subscription> kept;
    {
        Subscription scoped = event.Add([&] { ++calls; });
        Subscription dropped = event.Add([&] { calls += 100; });
        kept.emplace(std::move(scoped));  // the handler stays: it belongs to the new owner now
        EXPECT_TRUE(kept->Active());
        EXPECT_FALSE(scoped.Active());
    }
    event.Raise();
    EXPECT_EQ(calls, 1);

    // Assigning over a subscription removes the handler it held.
    *kept = event.Add([&] { calls += 10; });
    event.Raise();
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(event.HandlerCount(), 2u);
    kept.reset();
    EXPECT_EQ(event.HandlerCount(), 1u);
}

TEST(Event, ASubscriptionOutlivingItsEventHasNothingToRemove) {
    Subscription orphan;
    {
        auto event = std::make_unique<Event<int>>();
        orphan = event->Add([](int) {});
        EXPECT_TRUE(orphan.Active());
    }
    EXPECT_FALSE(orphan.Active());
    orphan.Reset();  // and dies quietly after this, under the sanitizers too
}

TEST(Event, HandlersMayChangeTheListWhileItIsRaised) {
    Event<> event;
    int calls = 0;
    Subscription self, added;
    self = event.Add([&] {
        ++calls;
        self.Reset();
        added = event.Add([&] { ++calls; });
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
    std::vector<std::vector<Subscription>> kept(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                Subscription s = event.Add([&] { calls.fetch_add(1, std::memory_order_relaxed); });
                if (i % 2 == 0) kept[static_cast<size_t>(t)].push_back(std::move(s));  // the others end here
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
