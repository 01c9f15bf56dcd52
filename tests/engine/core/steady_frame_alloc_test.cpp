// Once a scene has settled, a frame must not allocate: not for the per-frame notifications, not for resuming routines
// and not for delayed calls by name. This file replaces the global allocation functions of the engine test program,
// so that they count while a test arms them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/Host.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size, std::size_t alignment) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) size = 1;
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}

void* AllocateOrNull(std::size_t size, std::size_t alignment) noexcept {
    try {
        return Allocate(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Counts the allocations made while it lives.
class AllocationCount {
public:
    AllocationCount() {
        allocations = 0;
        counting = true;
    }
    ~AllocationCount() { counting = false; }
    long Stop() {
        counting = false;
        return allocations.load();
    }
};
}  // namespace

// Every form is replaced, not only the ones the standard library forwards to the others: under the sanitizers the
// runtime's own versions would otherwise pair its allocations with these releases.
void* operator new(std::size_t n) { return Allocate(n, 0); }
void* operator new[](std::size_t n) { return Allocate(n, 0); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return AllocateOrNull(n, 0); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return AllocateOrNull(n, 0); }
void* operator new(std::size_t n, std::align_val_t a) { return Allocate(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return Allocate(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateOrNull(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateOrNull(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60;

// Overrides every per-frame notification with a little work, as game components do.
class Worker : public Component {
public:
    static constexpr std::string_view kTypeName = "Worker";
    int64_t fixedSteps = 0, frames = 0, lateFrames = 0;

protected:
    void OnFixedStep() override { ++fixedSteps; }
    void OnFrame() override { ++frames; }
    void OnLateFrame() override { lateFrames += frames; }
};

// Hosts routines in loops and a repeated delayed call by name.
class Ticker : public Component {
public:
    static constexpr std::string_view kTypeName = "Ticker";
    int64_t nextFrames = 0, tenths = 0, realQuarters = 0, endsOfFrame = 0, fixedSteps = 0, evenFrames = 0;
    int64_t refreshes = 0;

    void RefreshCoinsLabel() { ++refreshes; }

protected:
    void OnStart() override {
        StartRoutine(EveryFrame());
        StartRoutine(EveryTenthSecond());
        StartRoutine(EveryRealQuarterSecond());
        StartRoutine(AtEachEndOfFrame());
        StartRoutine(AtEachFixedStep());
        StartRoutine(OnEvenFrames());
        // A name longer than a short string's inline buffer, like most of the game's operation names.
        InvokeRepeating("RefreshCoinsLabel", 0.05, 0.1);
    }

private:
    Routine EveryFrame() {
        for (;;) {
            ++nextFrames;
            co_await NextFrame{};
        }
    }
    Routine EveryTenthSecond() {
        for (;;) {
            ++tenths;
            co_await ScaledSecondsWait{0.1};
        }
    }
    Routine EveryRealQuarterSecond() {
        for (;;) {
            ++realQuarters;
            co_await RealSecondsWait{0.25};
        }
    }
    Routine AtEachEndOfFrame() {
        for (;;) {
            ++endsOfFrame;
            co_await EndOfFrameWait{};
        }
    }
    Routine AtEachFixedStep() {
        for (;;) {
            ++fixedSteps;
            co_await FixedStepWait{};
        }
    }
    Routine OnEvenFrames() {
        for (;;) {
            ++evenFrames;
            co_await NextFrame{};
            co_await UntilWait{[this] { return engine().clock().frameCount % 2 == 0; }};
        }
    }
};

TEST(SteadyFrame, AllocatesNothing) {
    Engine engine;
    engine.SetOperationCaller([](Component& target, std::string_view operation, std::string* error) {
        auto* ticker = dynamic_cast<Ticker*>(&target);
        if (ticker && operation == "RefreshCoinsLabel") {
            ticker->RefreshCoinsLabel();
            return true;
        }
        *error = "no such operation";
        return false;
    });
    std::vector<Worker*> workers;
    for (int i = 0; i < 100; ++i) {
        SceneObject& row = engine.CreateObject("Row " + std::to_string(i));
        SceneObject& cell = engine.CreateObject("Cell", &row);
        for (SceneObject* object : {&row, &cell, &row}) workers.push_back(&object->AddComponent<Worker>());
    }
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 3; ++i) tickers.push_back(&engine.CreateObject("Ticker").AddComponent<Ticker>());
    engine.log().StartCapture();
    for (int i = 0; i < 30; ++i) engine.RunFrame(kFrame);  // starts, first waits, lists at their working sizes

    {
        // The counter must see an allocation, or a zero below would prove nothing.
        AllocationCount probe;
        ::operator delete(::operator new(sizeof(int)));  // a direct call, which the compiler may not elide
        ASSERT_EQ(probe.Stop(), 1);
    }

    const int64_t framesBefore = workers.front()->frames, fixedBefore = workers.back()->fixedSteps;
    const Ticker& t = *tickers.front();
    const int64_t nextBefore = t.nextFrames, tenthsBefore = t.tenths, realBefore = t.realQuarters,
                  endsBefore = t.endsOfFrame, fixedRoutineBefore = t.fixedSteps, evenBefore = t.evenFrames,
                  refreshesBefore = t.refreshes;
    AllocationCount count;
    for (int i = 0; i < 100; ++i) engine.RunFrame(kFrame);
    EXPECT_EQ(count.Stop(), 0);

    // The frames did their work: every notification, every kind of wait and the delayed call ran.
    EXPECT_EQ(workers.front()->frames - framesBefore, 100);
    EXPECT_GT(workers.back()->fixedSteps - fixedBefore, 80);
    EXPECT_GT(workers.back()->lateFrames, 0);
    EXPECT_EQ(t.nextFrames - nextBefore, 100);
    EXPECT_GE(t.tenths - tenthsBefore, 15);
    EXPECT_GE(t.realQuarters - realBefore, 6);
    EXPECT_EQ(t.endsOfFrame - endsBefore, 100);
    EXPECT_GT(t.fixedSteps - fixedRoutineBefore, 80);
    EXPECT_GE(t.evenFrames - evenBefore, 30);
    EXPECT_GE(t.refreshes - refreshesBefore, 15);
    EXPECT_TRUE(engine.log().captured().empty());
}

TEST(SteadyFrame, DrawingAndLatchingInputAllocateNothing) {
    Engine engine;
    HeadlessBackend backend;
    Host host(engine, backend.parts());
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    for (int i = 0; i < 50; ++i) {
        SceneObject& row = engine.CreateObject("Row " + std::to_string(i), &canvas);
        row.AddComponent<RectTransform>().anchoredPosition = Vec2{0, static_cast<float>(i * 30)};
        row.AddComponent<Image>().sprite = "ui/a-sprite-name-longer-than-a-short-string";
        SceneObject& label = engine.CreateObject("Label", &row);
        label.AddComponent<RectTransform>();
        label.AddComponent<Text>().text = "نص أطول من أن يسعه مكان النص القصير داخل الكائن";
    }
    const auto frame = [&](int i) {
        host.input().QueuePointerPosition(Vec2{static_cast<float>(i), 10});
        host.input().QueuePointer(i % 2 == 0);
        backend.clock().Advance(kFrame);
        host.RunFrame();
    };
    for (int i = 0; i < 30; ++i) frame(i);

    const int64_t framesBefore = backend.renderer().frames();
    AllocationCount count;
    for (int i = 0; i < 100; ++i) frame(i);
    EXPECT_EQ(count.Stop(), 0);
    EXPECT_EQ(backend.renderer().frames() - framesBefore, 100);
    EXPECT_EQ(backend.renderer().size(), 100u);  // every image and label, every frame
}

}  // namespace
}  // namespace engine
