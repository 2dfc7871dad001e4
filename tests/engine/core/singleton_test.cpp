// Single-instance components: find-or-create and the duplicate guard.
#include <gtest/gtest.h>

#include "engine/core/core.h"

using namespace engine;

namespace {

// Puts an empty single-instance component through a clash, a first use and the end of a world. A
// second copy is flagged as soon as it is added, but its object goes only with the next Tick.
// Instance() returns the component already there, or makes an object for it in the live world.
class Manager : public SingletonComponent<Manager> {};

TEST(Singleton, SecondInstanceRemovesItsOwnObjectAndTheFirstStays) {
    World world;
    Manager& first = world.CreateObject("first").AddComponent<Manager>();
    SceneObject& secondObject = world.CreateObject("second");
    Manager& second = secondObject.AddComponent<Manager>();
    Ref<SceneObject> secondRef = &secondObject;
    EXPECT_TRUE(second.isDuplicateIntance);
    EXPECT_FALSE(first.isDuplicateIntance);
    world.Tick(0.0f);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(&Manager::Instance(), &first);
    EXPECT_EQ(&first.gameObject().scene(), &world.persistentScene()) << "survives scene changes by default";
}

TEST(Singleton, InstanceCreatesAnObjectNamedAfterTheTypeWhenNoneExists) {
    World world;
    EXPECT_FALSE(Manager::IsInstanceExisting());
    Manager& m = Manager::Instance();
    EXPECT_TRUE(Manager::IsInstanceExisting());
    EXPECT_EQ(m.gameObject().name(), "Manager");
    EXPECT_EQ(&Manager::Instance(), &m);
}

TEST(Singleton, AnInstanceOfAnEndedWorldIsNotReused) {
    {
        World world;
        Manager::Instance();
    }
    // No World is alive at this point, so an instance left over from the first one would show up
    // in the check below.
    World next;
    EXPECT_FALSE(Manager::IsInstanceExisting());
    EXPECT_EQ(&Manager::Instance().world(), &next);
}

}  // namespace
