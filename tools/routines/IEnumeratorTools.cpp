#include "tools/routines/IEnumeratorTools.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tools/routines/WaitType.h"

namespace CorvelTools {

namespace {

// How each timer iteration measures one step and what it suspends on.
struct IterationRule {
    double (*stepSeconds)(const engine::Clock&);
    bool fixedStep;
};

double RealFixedStep(const engine::Clock& clock) {
    // Fixed steps consume scaled time, so one lasts fixedDeltaTime / timeScale in real time. While the time scale is 0
    // no fixed step comes at all; the nominal length keeps the first step from reporting nothing.
    return clock.timeScale > 0 ? clock.fixedDeltaTime / clock.timeScale : clock.fixedDeltaTime;
}

constexpr IterationRule kIterationRules[] = {
    {[](const engine::Clock& c) { return c.deltaTime; }, false},
    {[](const engine::Clock& c) { return c.unscaledDeltaTime; }, false},
    {[](const engine::Clock& c) { return c.fixedDeltaTime; }, true},
    {RealFixedStep, true},
};

const IterationRule& RuleFor(IEnumeratorTools::TimerIteration iteration) {
    const auto index = static_cast<int32_t>(iteration);
    if (index < 0 || index >= static_cast<int32_t>(std::size(kIterationRules)))
        throw std::invalid_argument("IEnumeratorTools.Timer: unknown timer iteration " + std::to_string(index));
    return kIterationRules[index];
}

template <class Callback>
const Callback& Required(const Callback& callback, const char* operation) {
    if (!callback) throw std::invalid_argument(std::string("IEnumeratorTools.") + operation + " was given no callback to call");
    return callback;
}

}  // namespace

IEnumeratorTools& IEnumeratorTools::Instance(engine::Engine& engine) {
    engine::Handle<IEnumeratorTools>& instance = engine.Shared<Statics>().instance;
    IEnumeratorTools* live = instance.Get();
    // An inactive host refuses new routines, so it is looked for again like a destroyed one.
    if (live && !live->IsDestroyed() && live->object().activeInHierarchy()) return *live;

    if (IEnumeratorTools* found = engine.FindComponent<IEnumeratorTools>()) {
        instance = found->handleAs<IEnumeratorTools>();
        return *found;  // it belongs to its scene and goes with it
    }
    engine::SceneObject& object = engine.CreateObject("IEnumerator Tools");
    IEnumeratorTools& made = object.AddComponent<IEnumeratorTools>();
    object.KeepAcrossSceneLoads();
    instance = made.handleAs<IEnumeratorTools>();
    return made;
}

engine::RoutineHandle IEnumeratorTools::DelayedCall(engine::Engine& engine, std::function<void()> methodToCall,
                                                    std::any waitType) {
    IEnumeratorTools& host = Instance(engine);
    return host.StartRoutine(host.WaitDelayedCall(std::move(methodToCall), std::move(waitType)));
}

engine::RoutineHandle IEnumeratorTools::InfiniteLoop(engine::Engine& engine, std::function<void()> methodToCall,
                                                     std::shared_ptr<InfiniteLoopOptions> options) {
    IEnumeratorTools& host = Instance(engine);
    return host.StartRoutine(host.WaitInfiniteLoop(std::move(methodToCall), std::move(options)));
}

engine::RoutineHandle IEnumeratorTools::Timer(engine::Engine& engine, float duration,
                                              std::function<void(float)> methodToCall,
                                              std::shared_ptr<TimerOptions> options) {
    IEnumeratorTools& host = Instance(engine);
    return host.StartRoutine(host.WaitTimer(duration, std::move(methodToCall), std::move(options)));
}

engine::Routine IEnumeratorTools::WaitDelayedCall(std::function<void()> methodToCall, std::any waitType) {
    if (const engine::WaitInstruction* wait = FindWaitInstruction(waitType))
        co_await *wait;
    else
        co_await engine::NextFrame{};
    Required(methodToCall, "DelayedCall")();
}

engine::Routine IEnumeratorTools::WaitInfiniteLoop(std::function<void()> methodToCall,
                                                   std::shared_ptr<InfiniteLoopOptions> options) {
    if (!options) options = std::make_shared<InfiniteLoopOptions>();
    for (;;) {
        if (options->killSwitchPredicate && options->killSwitchPredicate()) {
            if (options->onFinishCall) options->onFinishCall();
            co_return;
        }
        if (options->callOrder == CallOrder::Before) Required(methodToCall, "InfiniteLoop")();
        if (const engine::WaitInstruction* wait = FindWaitInstruction(options->waitType))
            co_await *wait;
        else
            co_await engine::NextFrame{};
        if (options->callOrder == CallOrder::After) Required(methodToCall, "InfiniteLoop")();
    }
}

engine::Routine IEnumeratorTools::WaitTimer(float duration, std::function<void(float)> methodToCall,
                                            std::shared_ptr<TimerOptions> options) {
    if (!options) options = std::make_shared<TimerOptions>();
    const engine::Clock& clock = engine().clock();
    float p = 0;
    while (p < 1) {
        Required(methodToCall, "Timer")(p);
        const IterationRule& rule = RuleFor(options->timerIteration);
        const auto step = static_cast<float>(rule.stepSeconds(clock));
        // A zero, negative or NaN duration has nothing to wait for, and time running backwards (a negative time
        // scale) or not at all adds nothing: the progress only ever moves up, and always reaches 1.
        if (duration > 0)
            p += step > 0 ? step / duration : 0.0f;
        else
            p = 1;
        if (rule.fixedStep)
            co_await engine::FixedStepWait{};
        else
            co_await engine::EndOfFrameWait{};
    }
    Required(methodToCall, "Timer")(1.0f);
    if (options->onFinishCall) options->onFinishCall();
}

}  // namespace CorvelTools
