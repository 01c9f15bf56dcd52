/*
 * Checks that copying an object tree keeps names, places, component fields and the enabled and
 * active flags, and that a component on an inactive object is told of its creation only once it is
 * activated.
 */
#include "tools/pool/ObjectCopier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "tests/tools/support/Tag.h"

namespace CorvelTools {
namespace {

using testing::Tag;

TEST(ObjectCopier, CopiesActiveFlagsEnabledStatesAndPlacesWithoutWakingInactiveParts) {
    engine::Engine engine;
    engine::Registry registry;
    Tag::Register(registry);
    // Copy is given no registry; it depends on the copier installed in the original's engine, and
    // that copier needs Tag registered.
    ObjectCopier::Install(engine, registry);

    engine::SceneObject& original = engine.CreateObject("Crate");
    original.scale = {2, 2, 2};
    Tag& disabled = original.AddComponent<Tag>();
    disabled.SetEnabled(false);
    engine::SceneObject& lid = engine.CreateObject("Lid", &original);
    lid.position = {0, 1, 0};
    lid.SetActive(false);
    lid.AddComponent<Tag>().value = 3;

    std::string error;
    engine::SceneObject* copy = ObjectCopier::Copy(original, nullptr, &error);
    ASSERT_NE(copy, nullptr) << error;
    EXPECT_NE(copy, &original);
    EXPECT_EQ(copy->name(), "Crate");
    EXPECT_EQ(copy->scale, (engine::Vec3{2, 2, 2}));
    EXPECT_FALSE(copy->GetComponent<Tag>()->enabled());

    engine::SceneObject* copiedLid = copy->FindChild("Lid");
    ASSERT_NE(copiedLid, nullptr);
    EXPECT_FALSE(copiedLid->activeSelf());
    EXPECT_EQ(copiedLid->position, (engine::Vec3{0, 1, 0}));
    const Tag* lidTag = copiedLid->GetComponent<Tag>();
    EXPECT_EQ(lidTag->value, 3);
    EXPECT_EQ(lidTag->created, 0);  // inactive: not created until it becomes active
    // Activation runs the delayed creation. It sees value 3, so the fields were copied before it.
    copiedLid->SetActive(true);
    EXPECT_EQ(lidTag->created, 1);
    EXPECT_EQ(lidTag->valueAtCreation, 3);

    engine::Engine bare;
    // An engine without a copier yields null and an error text, not an exception.
    EXPECT_EQ(ObjectCopier::Copy(bare.CreateObject("Lonely"), nullptr, &error), nullptr);
    EXPECT_THAT(error, ::testing::HasSubstr("no object copier"));
}

}  // namespace
}  // namespace CorvelTools
