// The scheduler's frame pass runs every frame with many live events, so in steady state it must not allocate.
// This file replaces the global allocation functions of the tools test program to count allocations while armed.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/core/Engine.h"
#include "tools/events/DelayedPredicateCallEventEntry.h"
#include "tools/events/EventManagerTools.h"
#include "tools/events/Timer_DeltaTimeEventEntry.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace CorvelTools {
namespace {

TEST(EventManagerToolsFramePass, SteadyStateWithAThousandTimersDoesNotAllocate) {
    engine::Engine engine;
    float sum = 0;
    for (int i = 0; i < 1000; ++i) {
        auto timer = std::make_shared<Timer_DeltaTimeEventEntry>();
        timer->duration = 1000.0f + static_cast<float>(i);
        timer->eventTimeMode = i % 2 ? EventTimeMode::Scaled : EventTimeMode::Unscaled;
        timer->methodToCall = [&sum](float p) { sum += p; };
        EventManagerTools::StartEvent(engine, std::move(timer));
    }
    auto waiting = std::make_shared<DelayedPredicateCallEventEntry>();
    waiting->waitUntil = [] { return false; };
    EventManagerTools::StartEvent(engine, waiting);
    engine.RunFrame(0.016);  // the scheduler's start and first pass

    // The counter must see an allocation, or a zero below would prove nothing.
    counting = true;
    ::operator delete(::operator new(sizeof(int)));  // a direct call, which the compiler may not elide
    counting = false;
    ASSERT_EQ(allocations.exchange(0), 1);

    counting = true;
    for (int frame = 0; frame < 60; ++frame) engine.RunFrame(0.016);
    counting = false;

    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(EventManagerTools::EntriesCount(engine), 1001);
    EXPECT_GT(sum, 0.0f);
}

}  // namespace
}  // namespace CorvelTools
