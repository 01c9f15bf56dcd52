/*
 * Checks the pool that copies a template on demand, takes copies back by deactivating them and
 * hands the free ones out again. A free copy is found by the template's name in a walk over the
 * engine's list, which also notices destroyed entries it passes. Copies are made through
 * ObjectCopier, so the fixture installs it before the first Create. Delayed hand-backs wait as
 * entries in the event scheduler, and the tests count those entries to see that none is left
 * behind.
 */
#include "tools/pool/PoolManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Layout.h"
#include "tests/tools/support/Tag.h"
#include "tools/events/EventManagerTools.h"
#include "tools/pool/ObjectCopier.h"

namespace CorvelTools {
namespace {

using testing::Tag;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class PoolManagerTest : public ::testing::Test {
protected:
    PoolManagerTest() {
        engine.log().StartCapture();
        Tag::Register(registry);
        ObjectCopier::Install(engine, registry);
        // Templates sit under an inactive holder, so they never run themselves.
        holder = &engine.CreateObject("Templates");
        holder->SetActive(false);
        // The scene load test needs the template after the load, so its holder has to survive it.
        holder->KeepAcrossSceneLoads();
        bullet = MakeTemplate("Bullet", 7);
    }

    // Gives a handle because that is what Create takes. Templates made with the same name are
    // separate objects, though the pool treats them as one kind.
    engine::Handle<engine::SceneObject> MakeTemplate(const std::string& name, int value) {
        engine::SceneObject& t = engine.CreateObject(name, holder);
        t.AddComponent<Tag>().value = value;
        return t.handle();
    }

    // Turns every copy by 90 degrees about z. Tests that need another rotation or another kind
    // call PoolManager directly.
    Tag* Create(const engine::Handle<engine::SceneObject>& of, engine::Vec3 at = {}, engine::SceneObject* parent = nullptr) {
        return PoolManager::Create<Tag>(of, at, {0, 0, 90}, parent);
    }

    // The level is not looked at, so an empty result means that nothing at all was logged since
    // the capture began.
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& line : engine.log().captured()) out.push_back(line.text);
        return out;
    }

    engine::Engine engine;
    engine::Registry registry;
    engine::SceneObject* holder = nullptr;
    engine::Handle<engine::SceneObject> bullet;
};

TEST_F(PoolManagerTest, CopiesAreNamedByKeyCarryTheTemplatesFieldsAndPointIntoThemselves) {
    // Sets up one reference that stays inside the template, to its child, and one that leaves it.
    // A copy has to redirect the first to its own child and keep the second.
    engine::SceneObject& outside = engine.CreateObject("World");
    engine::SceneObject& tip = engine.CreateObject("Tip", bullet.Get());
    tip.AddComponent<Tag>().target = outside.handle();
    bullet->GetComponent<Tag>()->target = tip.handle();

    Tag* first = Create(bullet, {1, 2, 3});
    Tag* second = Create(bullet);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);  // none was free
    // The key is the template's name, a space and engine::SceneObject, even though the caller
    // asked for a Tag.
    EXPECT_EQ(first->object().name(), "Bullet engine::SceneObject");
    EXPECT_EQ(second->object().name(), "Bullet engine::SceneObject");
    EXPECT_EQ(first->object().position, (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(first->object().rotation, (engine::Vec3{0, 0, 90}));
    EXPECT_EQ(first->object().parent(), nullptr);
    EXPECT_TRUE(first->object().activeInHierarchy());
    // Fields were set before the copy's creation notifications ran.
    EXPECT_EQ(first->value, 7);
    EXPECT_EQ(first->created, 1);
    EXPECT_EQ(first->valueAtCreation, 7);

    engine::SceneObject* copiedTip = first->object().FindChild("Tip");
    ASSERT_NE(copiedTip, nullptr);
    EXPECT_EQ(first->target.Get(), copiedTip);                                 // into the copy
    EXPECT_EQ(copiedTip->GetComponent<Tag>()->target.Get(), &outside);         // elsewhere: kept
    EXPECT_EQ(bullet->GetComponent<Tag>()->target.Get(), &tip);                // the template untouched
    // Only the copied objects themselves are listed, not the Tip child that each of them has.
    EXPECT_EQ(PoolManager::GameObjects(engine).size(), 2u);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(PoolManagerTest, AHandedBackCopyIsReusedAtTheNewPlaceAndParent) {
    engine::SceneObject& board = engine.CreateObject("Board");
    Tag* made = Create(bullet, {1, 0, 0});
    made->value = 99;  // a reused copy is as it was left, not reset
    // Handing back through a component's handle deactivates the whole object the component sits
    // on.
    PoolManager::Remove(made->handleAs<engine::Component>());
    EXPECT_FALSE(made->object().activeSelf());

    Tag* again = PoolManager::Create<Tag>(bullet, {5, 5, 0}, {0, 0, 45}, &board);
    EXPECT_EQ(again, made);
    EXPECT_EQ(again->value, 99);
    EXPECT_TRUE(again->object().activeSelf());
    EXPECT_EQ(again->object().position, (engine::Vec3{5, 5, 0}));
    EXPECT_EQ(again->object().rotation, (engine::Vec3{0, 0, 45}));
    EXPECT_EQ(again->object().parent(), &board);
    // Reuse adds no second entry: the copy stayed in the list while it was free.
    EXPECT_EQ(PoolManager::GameObjects(engine).size(), 1u);

    // A free copy counts by its own flag: one under an inactive parent, itself active, is in use.
    board.SetActive(false);
    EXPECT_NE(Create(bullet), again);
}

TEST_F(PoolManagerTest, TheAskedRotationIsTheCopysTurnInTheWorldUnderATurnedParent) {
    // A canvas turned by 30 degrees holding a tray turned by 15 more.
    engine::SceneObject& board = engine.CreateObject("Board");
    board.AddComponent<engine::Canvas>();
    board.rotation = {0, 0, 30};
    engine::SceneObject& tray = engine.CreateObject("Tray", &board);
    tray.rotation = {0, 0, 15};
    // The turn each object is drawn with.
    auto drawnTurn = [&](const engine::SceneObject& object) {
        engine::DrawOrder order;
        order.Walk(engine, engine::Layout(engine::Vec2{1080, 1920}));
        for (const engine::DrawNode& node : order.nodes())
            if (node.object == &object) return node.rotation;
        ADD_FAILURE() << object.path() << " is not drawn";
        return 0.0f;
    };

    engine::SceneObject& made = PoolManager::Create<Tag>(bullet, {}, {0, 0, 90}, &tray)->object();
    EXPECT_FLOAT_EQ(drawnTurn(made), 90);
    EXPECT_EQ(made.WorldRotation(), (engine::Vec3{0, 0, 90}));
    // The parents turn by 30 + 15 = 45, so a world turn of 90 leaves 45 for the copy's own
    // rotation.
    EXPECT_EQ(made.rotation, (engine::Vec3{0, 0, 45}));

    // Handed back, and taken again under another turned parent, or at the scene root.
    PoolManager::Remove(made.handle());
    EXPECT_EQ(&PoolManager::Create<Tag>(bullet, {}, {0, 0, -10}, &board)->object(), &made);
    EXPECT_FLOAT_EQ(drawnTurn(made), -10);
    // Directly under the board only its 30 degrees count, so the copy's own rotation is -10 - 30 =
    // -40.
    EXPECT_EQ(made.rotation, (engine::Vec3{0, 0, -40}));
    PoolManager::Remove(made.handle());
    PoolManager::Create<Tag>(bullet, {}, {5, 0, 20});
    // Reuse without a parent has to take the copy off the board, or it would go on turning with
    // it. At the root the asked rotation is stored unchanged.
    EXPECT_EQ(made.parent(), nullptr);
    EXPECT_EQ(made.rotation, (engine::Vec3{5, 0, 20}));
}

// The pool goes by the template's name and not by which object it is, so a caller can be given a
// copy of another template, with that template's field values.
TEST_F(PoolManagerTest, TemplatesWithTheSameNameShareFreeCopies) {
    const engine::Handle<engine::SceneObject> other = MakeTemplate("Bullet", 1);
    const engine::Handle<engine::SceneObject> coin = MakeTemplate("Coin", 2);
    engine::SceneObject& made = Create(bullet)->object();
    PoolManager::Remove(made.handle());

    // The free Bullet copy does not match the name Coin, so a new copy is made and the free one is
    // still there for the next step.
    EXPECT_NE(&Create(coin)->object(), &made);
    Tag* shared = Create(other);
    EXPECT_EQ(&shared->object(), &made);
    EXPECT_EQ(shared->value, 7);  // the first template's copy
}

TEST_F(PoolManagerTest, DestroyedCopiesPassedOnTheWayAreDroppedWithOneLine) {
    // These three stand in the list in this order, with the only free copy between two that get
    // destroyed.
    engine::SceneObject& lost = Create(bullet)->object();
    engine::SceneObject& free = Create(bullet)->object();
    engine::SceneObject& later = Create(bullet)->object();
    PoolManager::Remove(free.handle());
    engine.Destroy(lost);
    engine.Destroy(later);
    engine.RunFrame(0.02);

    // The walk meets the destroyed first entry, then takes the free copy and stops before the
    // third. One line is logged although two entries are dropped, which brings the list from 3 to
    // 1.
    EXPECT_EQ(&Create(bullet)->object(), &free);
    EXPECT_THAT(Errors(), ElementsAre("Object not removed properly from pool manager"));
    // The whole list is cleaned once a destroyed entry was passed, the one after the taken copy included.
    EXPECT_EQ(PoolManager::GameObjects(engine).size(), 1u);

    // The remaining copy is in use again, so this makes a new one. The walk passes no destroyed
    // entry now, and the log stays at one line.
    Create(bullet);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(PoolManagerTest, DestroyedEntryAfterTheTakenCopyStaysUntilAWalkPassesIt) {
    engine::SceneObject& free = Create(bullet)->object();
    engine::SceneObject& later = Create(bullet)->object();
    PoolManager::Remove(free.handle());
    engine.Destroy(later);
    engine.RunFrame(0.02);
    // The free copy comes first, so the walk ends before it reaches the destroyed entry: nothing
    // is logged and the list still counts both.
    EXPECT_EQ(&Create(bullet)->object(), &free);
    EXPECT_THAT(Errors(), IsEmpty());
    EXPECT_EQ(PoolManager::GameObjects(engine).size(), 2u);
}

TEST_F(PoolManagerTest, ASceneLoadForgetsEveryCopy) {
    // The builder gives a step that makes nothing, so after the load only the kept objects are
    // left.
    engine.SetSceneBuilder(1, [](int, std::string*) { return std::function<void(engine::Engine&)>([](engine::Engine&) {}); });
    engine::SceneObject& keeper = engine.CreateObject("Keeper");
    keeper.KeepAcrossSceneLoads();
    engine::SceneObject& survivor = PoolManager::Create<Tag>(bullet, {}, {}, &keeper)->object();
    // The copy is free and outlives the load under its kept parent, so the next Create would hand
    // it out if the pool still knew it.
    PoolManager::Remove(survivor.handle());
    ASSERT_TRUE(engine.LoadScene(0));

    EXPECT_THAT(PoolManager::GameObjects(engine), IsEmpty());
    EXPECT_NE(&Create(bullet)->object(), &survivor);
    EXPECT_FALSE(survivor.IsDestroyed());  // the copy itself is not touched
}

TEST_F(PoolManagerTest, DelayedHandBack) {
    // A delay of 0 or less hands the copy back within the call, before any frame runs. A delay of
    // 0.3 s is not over after one frame of 0.25 s but is after two, at 0.5 s.
    const struct {
        float delay;
        double timeScale;
        int framesUntilInactive;  // of 0.25 s; -1: not within 12 frames
    } cases[] = {
        {0, 1, 0}, {-1, 1, 0},
        {1, 1, 5},   // 1.25 s is the first time past 1 s: exactly 1 s is not enough
        {0.3f, 1, 2},
        {1, 0, -1},  // never while scaled time stands still
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("delay " + std::to_string(c.delay) + ", time scale " + std::to_string(c.timeScale));
        engine.clock().timeScale = c.timeScale;
        engine::SceneObject& copy = Create(bullet)->object();
        PoolManager::Remove(copy.handle(), c.delay);
        int frames = 0;
        // The limit of 12 frames, or 3 s, ends the case in which the copy stays active for good.
        while (copy.activeSelf() && frames < 12) {
            engine.RunFrame(0.25);
            ++frames;
        }
        EXPECT_EQ(copy.activeSelf() ? -1 : frames, c.framesUntilInactive);
        // Frees the copy for the next case. In most cases it is inactive already, and handing it
        // back again has to go through without an exception.
        PoolManager::Remove(copy.handle());
    }
}

TEST_F(PoolManagerTest, DelayedHandBackEndsEarlyOrSilentlyWhenTheCopyIsDeactivatedOrDestroyed) {
    Tag* early = Create(bullet);
    Tag* doomed = Create(bullet);
    PoolManager::Remove(early->handleAs<engine::Component>(), 10);
    PoolManager::Remove(doomed->handleAs<engine::Component>(), 10);
    early->object().SetActive(false);
    engine.Destroy(doomed->object());
    // Two frames make 0.5 s, far short of the 10 s delay, so the entries can only be gone because
    // their copies were deactivated or destroyed.
    engine.RunFrame(0.25);
    engine.RunFrame(0.25);
    EXPECT_EQ(EventManagerTools::EntriesCount(engine), 0);
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(PoolManagerTest, RemovingWhatIsGoneIsAnErrorForTheCallerAndChangesNothing) {
    Tag* made = Create(bullet);
    // Both handles are taken while the copy exists, since nothing may be reached through made once
    // it is destroyed.
    const engine::Handle<engine::Component> component = made->handleAs<engine::Component>();
    const engine::Handle<engine::SceneObject> object = made->object().handle();
    engine.Destroy(made->object());
    EXPECT_THROW(PoolManager::Remove(object), std::invalid_argument);     // pending destruction
    engine.RunFrame(0.02);
    EXPECT_THROW(PoolManager::Remove(object), std::invalid_argument);     // destroyed
    EXPECT_THROW(PoolManager::Remove(component), std::invalid_argument);
    EXPECT_THROW(PoolManager::Remove(engine::Handle<engine::SceneObject>()), std::invalid_argument);
    EXPECT_THROW(PoolManager::Remove(component, 1), std::invalid_argument);
    // The delayed Remove above checks its handle before it schedules anything, so its exception
    // leaves no entry waiting.
    EXPECT_EQ(EventManagerTools::EntriesCount(engine), 0);
    EXPECT_THROW(Create(engine::Handle<engine::SceneObject>()), std::invalid_argument);
}

TEST_F(PoolManagerTest, CopiesLeaveOutWhatTheRegistryCannotMakeAndAnswerNullForAMissingKind) {
    bullet->AddComponent<testing::Unregistered>();
    // Asking for the scene object itself cannot fail for want of a component, so the copy can be
    // looked at even though a part was left out.
    engine::SceneObject* copy = PoolManager::Create<engine::SceneObject>(bullet, {}, {});
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetComponent<Tag>(), nullptr);
    EXPECT_EQ(copy->GetComponent<testing::Unregistered>(), nullptr);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_THAT(Errors()[0], ::testing::HasSubstr("Unregistered"));
    // The copy has no component of the asked kind, and Create answers with null rather than an
    // exception.
    EXPECT_EQ(PoolManager::Create<testing::Unregistered>(bullet, {}, {}), nullptr);

    engine::Engine bare;
    engine::SceneObject& lonely = bare.CreateObject("Lonely");
    // Without an installed copier Create throws, where ObjectCopier::Copy itself answers null with
    // an error text.
    EXPECT_THROW(PoolManager::Create<Tag>(lonely.handle(), {}, {}), std::logic_error);
}

}  // namespace
}  // namespace CorvelTools
