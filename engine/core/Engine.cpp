#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace engine {

Engine::Engine(uint64_t seed) : random_(seed), routines_(clock_) {
    components_.reserve(1024);
    for (auto* pass : {&fixedStepPass_, &framePass_, &lateFramePass_}) pass->reserve(1024);
    pendingStarts_.reserve(256);
    invocations_.reserve(64);
    settling_.reserve(64);
    routines_.SetErrorReporter([this](const std::string& message) { log_.Error(message); });
    covers_->engine = this;
}

Engine::~Engine() {
    // Covers held by components let go during the teardown without notifying anyone.
    covers_->engine = nullptr;
    // Tear the scene down with its notifications, as at the end of a session.
    while (!roots_.empty()) {
        std::vector<std::shared_ptr<SceneObject>> roots = roots_;
        for (auto& root : roots) DestroyNow(*root);
        Compact();
        // One sweep, not a search per root: a large scene tears down in linear time.
        std::erase_if(roots_, [](const auto& r) { return r->destroyPending_; });
    }
    // The state the scene's components published goes last: their destruction notifications still reached it.
    shared_.Clear();
}

// --- scene graph -------------------------------------------------------------------------------------------------

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::make_shared<SceneObject>(*this, std::move(name));
    // Taken before the owning pointer is moved into the parent's list or roots_.
    SceneObject& ref = *object;
    if (parent) {
        object->parent_ = parent;
        // A new object has no components yet, so its active state can be copied from the parent
        // without notifying anyone.
        object->activeInHierarchy_ = parent->activeInHierarchy();
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    return ref;
}

void Engine::NotifyAttached(Component& component) {
    components_.push_back(&component);
    passesDirty_ = true;
    RefreshComponent(component);
}

void Engine::RefreshComponent(Component& c) {
    if (c.destroyed_) return;
    const ActivationPass pass(*this);
    if (batchDepth_ > 0 && !c.created_) {
        if (std::find(batched_.begin(), batched_.end(), &c) == batched_.end()) batched_.push_back(&c);
        return;
    }
    if (!c.created_ && c.object().activeInHierarchy() && !c.destroyPending_) {
        c.created_ = true;
        c.OnCreated();
    }
    const bool objectActive = c.object().activeInHierarchy();
    const bool active = c.created_ && c.enabled_ && objectActive && !c.destroyed_;
    if (active && !c.activeNotified_) {
        SetActiveNotified(c, true);
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            pendingStarts_.push_back(&c);
        }
        c.OnActivated();
    } else if (!active && c.activeNotified_) {
        SetActiveNotified(c, false);
        // Routines run only while their host's object is active.
        if (!objectActive || c.destroyed_) routines_.StopAllOf(&c);
        c.OnDeactivated();
    }
}

void Engine::QueueSettled(Component& c) {
    if (activationDepth_ == 0) {
        if (c.activeNotified_ && !c.IsDestroyed()) c.OnActivationSettled();
        return;
    }
    if (c.settleQueued_) return;
    c.settleQueued_ = true;
    settling_.push_back(c.handle());
}

void Engine::RunSettled() {
    if (settling_.empty()) return;
    // A pass of its own: what these calls activate asks in turn and is heard in this same loop, in order.
    const ActivationPass pass(*this);
    for (size_t i = 0; i < settling_.size(); ++i) {
        Component* c = settling_[i].Get();
        if (!c) continue;
        c->settleQueued_ = false;
        // One that went inactive in the meantime hears nothing; its next activation asks again.
        if (c->activeNotified_ && !c->IsDestroyed()) c->OnActivationSettled();
    }
    settling_.clear();
}

void Engine::SetActiveNotified(Component& c, bool active) {
    c.activeNotified_ = active;
    if (c.moving_) movers_ += active ? 1 : -1;  // only active components move
}

void Engine::BeginBatch() { ++batchDepth_; }

void Engine::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    // One pass for the whole batch: what asks to hear of its settling hears it once every new object is active.
    const ActivationPass pass(*this);
    // Indexes: a notification may create further components, which then run theirs at once.
    std::vector<Component*> batch;
    batch.swap(batched_);
    for (size_t i = 0; i < batch.size(); ++i)
        if (!batch[i]->destroyed_) RefreshComponent(*batch[i]);
}

void Engine::Destroy(SceneObject& object) {
    if (object.destroyPending_) return;
    // Marks the whole tree, so lookups stop finding it at once; the notifications come at the end of the frame.
    auto mark = [](auto& self, SceneObject& o) -> void {
        o.destroyPending_ = true;
        for (auto& c : o.components_) c->destroyPending_ = true;
        for (auto& child : o.children_) self(self, *child);
    };
    mark(mark, object);
    destroyObjects_.push_back(object.handle());
}

void Engine::Destroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    destroyComponents_.push_back(component.handle());
}

void Engine::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    c.destroyPending_ = true;
    if (c.activeNotified_) {
        SetActiveNotified(c, false);
        c.destroyed_ = true;  // stops its routines as well
        routines_.StopAllOf(&c);
        c.OnDeactivated();
    }
    routines_.StopAllOf(&c);
    c.destroyed_ = true;
    if (c.created_) c.OnDestroyed();
    componentsDirty_ = true;
}

void Engine::DestroyNow(SceneObject& object) {
    object.destroyPending_ = true;
    // Notifications go from the object's own components down to its children. Indexes are used
    // because a notification may add to either list.
    for (size_t i = 0; i < object.components_.size(); ++i) DestroyComponentNow(*object.components_[i]);
    for (size_t i = 0; i < object.children_.size(); ++i) DestroyNow(*object.children_[i]);
}

void Engine::Detach(SceneObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != list.end()) list.erase(it);  // frees the object, its children and their components
}

void Engine::Compact() {
    if (!componentsDirty_) return;
    // The flag is cleared before the sweep. The pass lists are not swept here; they are marked
    // dirty and rebuilt from components_ before the next pass reads them.
    componentsDirty_ = false;
    auto gone = [](Component* c) { return c->destroyed_; };
    std::erase_if(components_, gone);
    passesDirty_ = true;
    std::erase_if(pendingStarts_, gone);
    std::erase_if(batched_, gone);
}

void Engine::RunDestruction() {
    if (destroyObjects_.empty() && destroyComponents_.empty()) return;
    // Destroying may destroy more (a notification can ask for it); keep going until the queues are empty.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<Handle<SceneObject>> objects;
        // The queues are swapped out, so requests made by the notifications below land in fresh
        // queues for the next turn.
        objects.swap(destroyObjects_);
        std::vector<Handle<Component>> components;
        components.swap(destroyComponents_);
        for (auto& c : components)
            if (Component* live = c.Get()) DestroyComponentNow(*live);
        for (auto& o : objects)
            if (SceneObject* live = o.Get()) DestroyNow(*live);
        // Must come before the erasing below, which can free components that the engine's lists
        // still point to.
        Compact();
        for (auto& c : components) {
            if (Component* live = c.Get()) {
                auto& list = live->object_->components_;
                std::erase_if(list, [live](const auto& p) { return p.get() == live; });
            }
        }
        for (auto& o : objects)
            if (SceneObject* live = o.Get()) Detach(*live);
    }
}

// --- scenes ------------------------------------------------------------------------------------------------------

void Engine::SetSceneBuilder(int sceneCount, SceneBuilder builder) {
    sceneCount_ = sceneCount;
    buildScene_ = std::move(builder);
}

bool Engine::LoadScene(int buildIndex, std::string* error) {
    if (buildIndex < 0 || buildIndex >= sceneCount_ || !buildScene_) {
        if (error) *error = "no scene has build index " + std::to_string(buildIndex);
        return false;
    }
    // Within a frame the change waits until the frame has ended. True then means only that the
    // request was taken: a later one in the same frame replaces it, and a failed build is only
    // logged.
    if (inFrame_) {
        pendingScene_ = buildIndex;
        return true;
    }
    return BuildScene(buildIndex, error);
}

bool Engine::BuildScene(int buildIndex, std::string* error) {
    std::string message;
    // The builder is asked before anything is torn down, so a scene that cannot be built leaves
    // the current one running.
    auto build = buildScene_(buildIndex, &message);
    if (!build) {
        if (error) *error = message;
        log_.Error(message);
        return false;
    }
    std::vector<std::shared_ptr<SceneObject>> leaving;
    for (auto& root : roots_)
        if (!root->keptAcrossLoads_) leaving.push_back(root);
    for (auto& root : leaving) DestroyNow(*root);
    Compact();
    // Roots marked as kept across loads stay, with their components and state.
    std::erase_if(roots_, [](const auto& r) { return r->destroyPending_ && !r->keptAcrossLoads_; });
    leaving.clear();

    // Batched, so the whole scene stands before its first OnCreated. By the time sceneLoaded is
    // raised those notifications have run, but the starts wait for the next frame.
    BeginBatch();
    build(*this);
    EndBatch();
    activeScene_ = buildIndex;
    sceneLoaded.Raise(buildIndex);
    return true;
}

// --- frames ------------------------------------------------------------------------------------------------------

template <class Fn>
void Engine::ForEachActive(Fn fn) {
    // The count is read once, so components added by a notification are not visited; indexing
    // stays valid if the list grows.
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c->activeNotified_ && !c->destroyed_) fn(*c);
    }
}

void Engine::RebuildPasses() {
    passesDirty_ = false;
    const std::pair<std::vector<Component*>*, uint8_t> passes[] = {
        {&fixedStepPass_, Component::kSkipFixedStep}, {&framePass_, Component::kSkipFrame},
        {&lateFramePass_, Component::kSkipLateFrame}};
    for (auto [members, skipBit] : passes) {
        members->clear();
        // Keeps the order of components_, so each pass visits components in the order they were
        // attached.
        for (Component* c : components_)
            if (!(c->skip_ & skipBit)) members->push_back(c);
    }
}

template <class Fn>
void Engine::RunPass(std::vector<Component*>& members, uint8_t skipBit, Fn fn) {
    // Passes change only here, between notifications: components added during a pass are in the list from the next
    // pass on, and take part once they have started.
    if (passesDirty_) RebuildPasses();
    for (size_t i = 0, n = members.size(); i < n; ++i) {
        Component* c = members[i];
        // Checked right before each call, because an earlier component in the same pass may have
        // deactivated or destroyed this one.
        if ((c->skip_ & skipBit) || !c->started_ || !c->activeNotified_ || c->destroyPending_) continue;
        fn(*c);
        if (c->skip_ & skipBit) passesDirty_ = true;  // it does not override this one: leave it out from now on
    }
}

void Engine::RunStarts() {
    if (pendingStarts_.empty()) return;
    // Indexes: a start may create components whose starts then run in this same pass.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        // Inactive components are passed over but stay in the list, so a later activation still
        // leads to their start.
        if (c->started_ || c->destroyed_ || !c->activeNotified_) continue;
        c->started_ = true;
        c->startQueued_ = false;
        c->OnStart();
    }
    // Components that became inactive before their start keep waiting for it.
    std::erase_if(pendingStarts_, [](Component* c) { return c->started_ || c->destroyed_; });
    for (Component* c : pendingStarts_) c->startQueued_ = true;
}

void Engine::RunFixedSteps() {
    int steps = 0;
    // A small tolerance keeps 0.02 s frames from drifting into an extra or a missing step through rounding.
    const double epsilon = 1e-9;
    // A 0.05 s frame with a step of 0.02 s runs two steps and leaves 0.01 s for the next frame.
    while (clock_.fixedAccumulator + epsilon >= clock_.fixedDeltaTime && steps < clock_.maxFixedStepsPerFrame) {
        clock_.fixedAccumulator -= clock_.fixedDeltaTime;
        clock_.fixedTime += clock_.fixedDeltaTime;
        clock_.inFixedStep = true;
        RunPass(fixedStepPass_, Component::kSkipFixedStep, [](Component& c) { c.OnFixedStep(); });
        routines_.RunFixedStep();
        clock_.inFixedStep = false;
        ++steps;
    }
    // After a long stall, the steps not taken are dropped rather than run in a burst.
    if (clock_.fixedAccumulator >= clock_.fixedDeltaTime) clock_.fixedAccumulator = std::fmod(clock_.fixedAccumulator, clock_.fixedDeltaTime);
    // The tolerance can let a step run slightly early, which leaves a tiny negative remainder.
    if (clock_.fixedAccumulator < 0) clock_.fixedAccumulator = 0;
}

void Engine::RunFrame(double realDeltaTime) {
    if (hasQuit_) return;
    if (!(realDeltaTime >= 0) || !std::isfinite(realDeltaTime)) realDeltaTime = 0;
    inFrame_ = true;
    clock_.frameCount += 1;
    clock_.unscaledDeltaTime = realDeltaTime;
    // A platform screen over the game holds game time, as the platform does when it covers the game.
    clock_.deltaTime = covered() ? 0 : realDeltaTime * clock_.timeScale;
    clock_.unscaledTime += realDeltaTime;
    clock_.time += clock_.deltaTime;
    clock_.fixedAccumulator += clock_.deltaTime;

    RunStarts();
    RunFixedSteps();
    if (host_) host_->LatchInput();
    RunPass(framePass_, Component::kSkipFrame, [](Component& c) { c.OnFrame(); });
    routines_.RunDue();
    RunInvocations();
    RunPass(lateFramePass_, Component::kSkipLateFrame, [](Component& c) { c.OnLateFrame(); });
    if (host_) host_->Draw();
    routines_.RunEndOfFrame();
    RunDestruction();
    inFrame_ = false;
    DeliverFocus();
    if (pendingScene_ >= 0) {
        const int scene = pendingScene_;
        pendingScene_ = -1;
        BuildScene(scene, nullptr);
    }
}

bool Engine::MovesNow(const Component& c) const {
    return c.moving_ && c.activeNotified_ && !c.destroyed_ && (!covered() || OnCoverScreen(c.object()));
}

bool Engine::AMoverWantsFrames() const {
    if (movers_ == 0) return false;
    if (!covered()) return true;
    return std::any_of(components_.begin(), components_.end(), [this](const Component* c) { return MovesNow(*c); });
}

double Engine::FrameDueIn() const {
    if (AMoverWantsFrames() || pendingScene_ >= 0 || quitRequested_ || !destroyObjects_.empty() || !destroyComponents_.empty())
        return 0;
    // Components that became inactive before their start wait for reactivation, not for a frame.
    if (std::any_of(pendingStarts_.begin(), pendingStarts_.end(),
                    [](const Component* c) { return !c->started_ && c->activeNotified_ && !c->destroyed_; }))
        return 0;
    double soonest = routines_.SecondsUntilDue();
    if (soonest <= 0 || invocations_.empty() || !(clock_.timeScale > 0)) return soonest;
    for (const Invocation& inv : invocations_) {
        const Component* target = inv.target.Get();
        // A cancelled call, or one whose target is gone, changes nothing (a later frame drops it); one whose target
        // is inactive waits for the frame that activates it.
        if (inv.cancelled || !target || target->IsDestroyed() || !target->object().activeInHierarchy()) continue;
        const double left = inv.due - clock_.time;
        if (!(left > 1e-9)) return 0;
        soonest = std::min(soonest, left / clock_.timeScale);
    }
    return soonest;
}

std::vector<std::string> Engine::WhatMoves() const {
    std::vector<std::string> lines;
    auto on = [](const Component& c) { return std::string(c.typeName()) + " on " + c.object().path(); };
    auto when = [](double dueIn) {
        if (dueIn <= 0) return std::string("a frame is wanted now");
        if (std::isinf(dueIn)) return std::string("no frame is wanted until input or an answer comes");
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.3f", dueIn);
        return std::string("a frame is wanted in ") + seconds + " s";
    };
    for (const Component* c : components_)
        if (c->moving_ && c->activeNotified_ && !c->destroyed_)
            lines.push_back(on(*c) + (MovesNow(*c) ? " moves" : " moves on game time, which a cover holds"));
    for (const Component* c : pendingStarts_)
        if (!c->started_ && c->activeNotified_ && !c->destroyed_) lines.push_back(on(*c) + " waits for its start");
    routines_.ForEachWaiting([&](const Component* host, WaitKind kind, double dueIn) {
        // A waiting routine's host is alive: it stops its routines when it goes.
        const std::string of = host ? " of " + on(*host) : "";
        lines.push_back("a routine" + of + " waits for " + std::string(WaitKindName(kind)) + ": " + when(dueIn));
    });
    for (const Invocation& inv : invocations_) {
        const Component* target = inv.target.Get();
        if (inv.cancelled || !target || target->IsDestroyed()) continue;
        const bool runs = clock_.timeScale > 0 && target->object().activeInHierarchy();
        const double left = runs ? std::max(0.0, inv.due - clock_.time) / clock_.timeScale : Wake::kNever;
        lines.push_back("the delayed call " + *inv.operation + " of " + on(*target) + ": " + when(left));
    }
    if (pendingScene_ >= 0) lines.push_back("scene " + std::to_string(pendingScene_) + " waits to load");
    if (quitRequested_) lines.push_back("the game has asked to quit");
    if (!destroyObjects_.empty() || !destroyComponents_.empty())
        lines.push_back("destruction waits for the frame's end");
    return lines;
}

void Engine::SetFocus(bool focused) {
    appFocused_ = focused;
    if (covered()) return;
    ForEachActive([focused](Component& c) { c.OnFocusChanged(focused); });
}

// --- platform screens over the game ------------------------------------------------------------------------------

Cover Engine::CoverGame(Handle<SceneObject> screen, std::function<void()> onBack) {
    const bool first = !covered();
    const uint64_t id = covers_->next++;
    covers_->entries.push_back({id, std::move(screen), std::move(onBack)});
    if (first && appFocused_) QueueFocus(false);
    return Cover(covers_, id);
}

void Engine::Uncovered() {
    if (appFocused_) QueueFocus(true);
}

Handle<SceneObject> Engine::coverScreen() const {
    return covers_->entries.empty() ? Handle<SceneObject>() : covers_->entries.back().screen;
}

bool Engine::OnCoverScreen(const SceneObject& object) const {
    for (const Cover::Ledger::Entry& entry : covers_->entries)
        if (const SceneObject* screen = entry.screen.Get())
            for (const SceneObject* o = &object; o; o = o->parent())
                if (o == screen) return true;
    return false;
}

bool Engine::PressBackOnCover() {
    if (!covered()) return false;
    // A copy: the action usually takes its own cover away.
    const std::function<void()> back = covers_->entries.back().onBack;
    if (back) back();
    return true;
}

void Engine::QueueFocus(bool focused) {
    pendingFocus_.push_back(focused);
    DeliverFocus();
}

void Engine::DeliverFocus() {
    if (inFrame_ || deliveringFocus_) return;
    deliveringFocus_ = true;
    for (size_t i = 0; i < pendingFocus_.size(); ++i) {
        const bool focused = pendingFocus_[i];
        ForEachActive([focused](Component& c) { c.OnFocusChanged(focused); });
    }
    pendingFocus_.clear();
    deliveringFocus_ = false;
}

void Engine::SetPause(bool paused) {
    ForEachActive([paused](Component& c) { c.OnPauseChanged(paused); });
}

void Engine::Quit() {
    if (hasQuit_) return;
    // Set before the notifications, so a Quit from inside OnQuit returns at once; RunFrame does
    // nothing from here on.
    hasQuit_ = true;
    ForEachActive([](Component& c) { c.OnQuit(); });
}

// --- delayed calls by name ---------------------------------------------------------------------------------------

void Engine::Invoke(Component& target, std::string operation, double delay, double interval) {
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    // The handle tells whether the target still lives, and the plain pointer only serves for
    // comparison. The name has its own allocation, so it keeps its address when the list grows.
    invocations_.push_back({target.handle(), &target, std::make_unique<const std::string>(std::move(operation)),
                            clock_.time + delay, interval});
}

// Entries are only marked, since this may be called from an operation while RunInvocations walks
// the list. An empty name matches every operation of the target.
void Engine::CancelInvoke(const Component& target, std::string_view operation) {
    for (auto& inv : invocations_)
        if (inv.key == &target && (operation.empty() || *inv.operation == operation)) inv.cancelled = true;
}

bool Engine::IsInvoking(const Component& target, std::string_view operation) const {
    return std::any_of(invocations_.begin(), invocations_.end(), [&](const Invocation& inv) {
        return !inv.cancelled && inv.key == &target && inv.target && (operation.empty() || *inv.operation == operation);
    });
}

void Engine::RunInvocations() {
    if (invocations_.empty()) return;
    bool anyGone = false;
    // Calls added by an operation lie beyond `n` and wait for the next frame, even with a delay of
    // 0.
    for (size_t i = 0, n = invocations_.size(); i < n; ++i) {
        Invocation& inv = invocations_[i];
        Component* target = inv.target.Get();
        if (inv.cancelled || !target || target->IsDestroyed()) {
            inv.cancelled = anyGone = true;
            continue;
        }
        // An entry whose object is inactive stays due and runs once the object is active again.
        if (clock_.time + 1e-9 < inv.due || !target->object().activeInHierarchy()) continue;
        const std::string& operation = *inv.operation;  // stays put though the call may move `inv`
        // Settled before the call, which may move the list and leave `inv` dangling. A single call
        // is marked as done; an interval of 0.5 moves a due time of 2.0 to 2.5 even if it ran
        // late, so repeats do not drift; an interval of 0 comes due again in the next frame.
        if (inv.interval < 0)
            inv.cancelled = anyGone = true;
        else
            inv.due = std::max(inv.due + inv.interval, inv.interval > 0 ? inv.due : clock_.time);
        std::string error;
        if (!callOperation_) error = "no operation caller is installed";
        if (callOperation_ && callOperation_(*target, operation, &error)) continue;
        log_.Error("Trying to invoke " + std::string(target->typeName()) + "." + operation + " failed: " + error);
        // Reached by index because `inv` may no longer be valid. A repeating call that fails is
        // dropped, so it is logged once instead of at every interval.
        invocations_[i].cancelled = anyGone = true;
    }
    if (anyGone) std::erase_if(invocations_, [](const Invocation& inv) { return inv.cancelled; });
}

}  // namespace engine
