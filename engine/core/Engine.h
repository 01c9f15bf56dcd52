#pragma once
// The engine: owns the scene graph, the clock, the routines and delayed calls, and runs frames in a fixed order:
// clocks advance, pending starts, fixed steps with their routines, input, per-frame updates, due routines and delayed
// calls, late updates, drawing, end-of-frame routines, then deferred destruction and scene loads.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Cover.h"
#include "engine/core/FrameHost.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SharedState.h"
#include "engine/event/Event.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

class Engine {
public:
    // Reads and checks one scene; answers the step that builds its objects, or an empty function and a message when
    // the scene cannot be loaded (so a bad scene never unloads the current one).
    using SceneBuilder = std::function<std::function<void(Engine&)>(int buildIndex, std::string* error)>;
    // Calls a parameterless operation of a component by name; false with a message when there is none.
    using OperationCaller = std::function<bool(Component&, std::string_view operation, std::string* error)>;

    explicit Engine(uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }

    // State of type T that belongs to this engine (see SharedState.h): what the game and the tools would otherwise
    // keep in statics. Made on first use; destroyed after the scene has been torn down.
    template <class T>
    T& Shared() {
        return shared_.Get<T>();
    }
    // Null while nothing has made it.
    template <class T>
    T* FindShared() const {
        return shared_.Find<T>();
    }

    // --- scene graph
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Destroys at the end of the frame (at once between frames when `now`); the object's handles then answer "gone".
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    const std::vector<std::shared_ptr<SceneObject>>& roots() const { return roots_; }
    // Every live component in creation order (inactive ones included).
    const std::vector<Component*>& components() const { return components_; }
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (Component* c : components_)
            if (auto* cast = dynamic_cast<T*>(c); cast && !c->IsDestroyed() && (includeInactive || c->object().activeInHierarchy()))
                return cast;
        return nullptr;
    }

    // While a batch is open, creation notifications wait, so a loader can set every field first; closing the batch
    // runs them in creation order.
    void BeginBatch();
    void EndBatch();

    // --- scenes by build index
    void SetSceneBuilder(int sceneCount, SceneBuilder builder);
    int sceneCount() const { return sceneCount_; }
    int activeScene() const { return activeScene_; }
    // Unloads every object not kept across loads and builds the scene. Between frames it happens at once; during a
    // frame it happens at the frame's end.
    bool LoadScene(int buildIndex, std::string* error = nullptr);
    Event<int> sceneLoaded;

    // --- frames and application notifications
    void RunFrame(double realDeltaTime);
    bool inFrame() const { return inFrame_; }
    // The application's focus as the platform reports it. While the game is covered (below) the game already has no
    // focus: the report is kept for when the cover goes.
    void SetFocus(bool focused);
    void SetPause(bool paused);
    // Quit notifications run now; the host ends the session afterwards.
    void Quit();
    // Asks the host to quit after the current frame (the game's own "quit the application").
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool hasQuit() const { return hasQuit_; }

    // The host that latches input and draws at its points of the frame (null: none); it outlives its attachment.
    void SetHost(FrameHost* host) { host_ = host; }
    FrameHost* host() const { return host_; }
    void SetOperationCaller(OperationCaller caller) { callOperation_ = std::move(caller); }

    // How long, in real seconds, a front end may go without running a frame, so that one with nothing to show sleeps
    // instead. 0 when a frame run now would change something: an active component says it moves
    // (Component::SetMoving: an animator mid-clip, a countdown running, a sound playing; while a platform screen covers
    // the game and its time stands still, only what moves on that screen counts), a start, a scene load or a
    // destruction waits for its frame, a routine wants the next frame (RoutineScheduler::SecondsUntilDue) or a timed
    // wait or a delayed call is due. Otherwise the time left until the nearest of those is due, or infinity when
    // only input or another thread's answer can change anything (Wake::OnEvents).
    double FrameDueIn() const;
    // Whether a frame is wanted now (FrameDueIn is 0).
    bool IsAnythingMoving() const { return FrameDueIn() <= 0; }
    // What FrameDueIn counts, one line each ("Animator on /Canvas/MainMenu moves", "a routine of IEnumeratorTools on
    // /IEnumerator Tools waits for a condition to hold: a frame is wanted now"): what a developer reads when the game
    // does not come to rest.
    std::vector<std::string> WhatMoves() const;

    // --- platform screens over the game (Cover.h)
    // `screen` is the covering screen's object (clicks reach only it and what lies under it); `onBack` is what the
    // back key does while this is the newest cover.
    [[nodiscard]] Cover CoverGame(Handle<SceneObject> screen, std::function<void()> onBack);
    bool covered() const { return !covers_->entries.empty(); }
    // The newest cover's screen; an empty handle when nothing covers the game.
    Handle<SceneObject> coverScreen() const;
    // Whether the object lies on a screen that covers the game (the only part of the scene that moves while covered).
    bool OnCoverScreen(const SceneObject& object) const;
    // The back key while covered: runs the newest cover's back action; false when nothing covers the game.
    bool PressBackOnCover();

    // --- delayed calls by name
    void Invoke(Component& target, std::string operation, double delay, double interval);
    void CancelInvoke(const Component& target, std::string_view operation);  // empty name: every call of the target
    bool IsInvoking(const Component& target, std::string_view operation) const;

    // --- used by SceneObject and Component
    void NotifyAttached(Component& component);
    void RefreshComponent(Component& component);
    void QueueSettled(Component& component);
    void CountMover(int change) { movers_ += change; }

private:
    friend class SceneObject;
    struct Invocation {
        Handle<Component> target;
        const Component* key;
        // On the heap of its own, so the name stays put while its call runs even if the call schedules more calls
        // and the list moves; the call then needs no copy of it (a long name would cost an allocation per call).
        std::unique_ptr<const std::string> operation;
        double due;
        double interval;  // < 0: once
        bool cancelled = false;
    };

    // The notifications one change causes (an object shown or hidden with its subtree, a component enabled, a batch
    // of new objects created) make one activation pass; passes nest, and when the outermost ends the components that
    // asked hear that it has settled (Component::CallWhenActivationSettles).
    class ActivationPass {
    public:
        explicit ActivationPass(Engine& engine) : engine_(engine) { ++engine_.activationDepth_; }
        ~ActivationPass() {
            if (--engine_.activationDepth_ == 0) engine_.RunSettled();
        }
        ActivationPass(const ActivationPass&) = delete;
        ActivationPass& operator=(const ActivationPass&) = delete;

    private:
        Engine& engine_;
    };

    void SetActiveNotified(Component& component, bool active);
    // Whether an active component moves in a way a frame would show (see FrameDueIn).
    bool AMoverWantsFrames() const;
    bool MovesNow(const Component& component) const;
    friend class Cover;
    void Uncovered();
    // Focus changes the covers cause, delivered between frames in the order they happened.
    void QueueFocus(bool focused);
    void DeliverFocus();
    void RunSettled();
    void RunStarts();
    void RunFixedSteps();
    void RunInvocations();
    void RunDestruction();
    void DestroyNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void Detach(SceneObject& object);
    bool BuildScene(int buildIndex, std::string* error);
    void Compact();
    template <class Fn>
    void ForEachActive(Fn fn);
    template <class Fn>
    void RunPass(std::vector<Component*>& members, uint8_t skipBit, Fn fn);
    void RebuildPasses();

    Clock clock_;
    Log log_;
    Random random_;
    RoutineScheduler routines_;
    std::vector<std::shared_ptr<SceneObject>> roots_;
    std::vector<Component*> components_;
    // The components of each per-frame notification, in creation order: components_ without those known not to
    // override it, so a pass does not walk every component of the scene three times a frame.
    std::vector<Component*> fixedStepPass_, framePass_, lateFramePass_;
    bool passesDirty_ = false;
    std::vector<Component*> pendingStarts_;
    std::vector<Component*> batched_;
    std::vector<Handle<SceneObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
    std::vector<Invocation> invocations_;
    std::vector<Handle<Component>> settling_;  // asked to hear when the running activation pass settles
    int batchDepth_ = 0;
    int activationDepth_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool hasQuit_ = false;
    bool componentsDirty_ = false;
    int sceneCount_ = 0;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    SceneBuilder buildScene_;
    OperationCaller callOperation_;
    FrameHost* host_ = nullptr;
    int movers_ = 0;  // active components that say they move
    bool appFocused_ = true;  // as the platform last reported it
    bool deliveringFocus_ = false;
    std::vector<bool> pendingFocus_;
    std::shared_ptr<Cover::Ledger> covers_ = std::make_shared<Cover::Ledger>();
    // Cleared in the destructor after the scene is torn down, so every destruction notification still reaches it;
    // last, away from the members a frame touches.
    SharedState shared_;
};

}  // namespace engine
