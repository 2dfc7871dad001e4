/*
 * Exercises a component pool through its scene effects as well as its two counters. Nearly every
 * test builds a PoolFixture, whose world holds a content object, an optional storage object and a
 * configured pool, and then compares the counters with parent, active flag and sibling order. A
 * copy counts as pooled while parked and as an instance while handed out, so Get and the release
 * calls move it from one count to the other. Dispose and a request for a component the copy lacks
 * take it out of both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "loop2/core/ComponentPoolFactory.h"

using Game::Core::ComponentPoolFactory;
using Game::Core::ComponentPoolSettings;

namespace {

struct CageView : engine::Component {};
struct Unrelated : engine::Component {};

// The pointers refer to objects owned by world, so they are valid only while the fixture lives.
// storage stays null when the pool is built without one.
struct PoolFixture {
    explicit PoolFixture(int count, bool withStorage = true) {
        content = &world.CreateObject("Content");
        storage = withStorage ? &world.CreateObject("Storage") : nullptr;
        auto& holder = world.CreateObject("Pools");
        pool = &holder.AddComponentWith<ComponentPoolFactory>([&](ComponentPoolFactory& p) {
            // The template root carries a CageView and nothing else, which is why Get with
            // Unrelated can find no match.
            p.Configure(ComponentPoolSettings{.prototype = engine::Template("Cage", [](engine::SceneObject& root) { root.AddComponent<CageView>(); }),
                                              .count = count,
                                              .content = content,
                                              .poolStorage = storage});
        });
    }
    static engine::Transform* ParentOf(engine::Component* c) { return c->transform().parent(); }

    engine::World world;
    engine::SceneObject* content = nullptr;
    engine::SceneObject* storage = nullptr;
    ComponentPoolFactory* pool = nullptr;
};

TEST(ComponentPool, CreationParksCountInactiveCopiesUnderStorage) {
    PoolFixture f(3);
    EXPECT_EQ(f.pool->CountInstances(), 0);
    EXPECT_EQ(f.pool->CountPooled(), 3);
    ASSERT_EQ(f.storage->transform().childCount(), 3);
    for (auto* child : f.storage->transform().children()) EXPECT_FALSE(child->gameObject().activeSelf());
}

TEST(ComponentPool, GetOnAnEmptyPoolCopiesTheTemplateUnderContent) {
    // With a count of 0 nothing is parked, so Get has to make a new copy.
    PoolFixture f(0);
    CageView* cage = f.pool->Get<CageView>();
    ASSERT_NE(cage, nullptr);
    EXPECT_EQ(PoolFixture::ParentOf(cage), &f.content->transform());
    EXPECT_TRUE(cage->gameObject().activeInHierarchy());
    EXPECT_EQ(f.pool->CountInstances(), 1);
}

TEST(ComponentPool, GetReusesParkedCopiesOldestFirst) {
    PoolFixture f(2);
    // Taken before Get, because Get moves the copy under content and child 0 of storage would then
    // be the other one.
    engine::SceneObject* first = &f.storage->transform().GetChild(0).gameObject();
    CageView* cage = f.pool->Get<CageView>();
    EXPECT_EQ(&cage->gameObject(), first);
    EXPECT_EQ(PoolFixture::ParentOf(cage), &f.content->transform());
    EXPECT_EQ(f.pool->CountPooled(), 1);
}

TEST(ComponentPool, ReleasingAnObjectThatWasNotHandedOutChangesNothing) {
    PoolFixture f(0);
    CageView* handed = f.pool->Get<CageView>();
    // The stranger has the right component type, so the pool must tell its own instances apart by
    // identity, not by type.
    CageView& stranger = f.world.CreateObject("Stranger").AddComponent<CageView>();
    f.pool->Release(&stranger);
    // The type is spelled out because nullptr gives the template nothing to deduce it from.
    f.pool->Release<CageView>(nullptr);
    EXPECT_TRUE(stranger.gameObject().activeSelf());
    EXPECT_EQ(f.pool->CountInstances(), 1);
    EXPECT_EQ(f.pool->CountPooled(), 0);
    EXPECT_TRUE(handed->gameObject().activeSelf());
}

TEST(ComponentPool, ReleaseParksTheInstance) {
    PoolFixture f(0);
    CageView* cage = f.pool->Get<CageView>();
    f.pool->Release(cage);
    EXPECT_FALSE(cage->gameObject().activeSelf());
    EXPECT_EQ(PoolFixture::ParentOf(cage), &f.storage->transform());
    EXPECT_EQ(f.pool->CountInstances(), 0);
    EXPECT_EQ(f.pool->CountPooled(), 1);
    f.pool->Release(cage);  // a second release is not a second park
    EXPECT_EQ(f.pool->CountPooled(), 1);
}

class ReleaseAll : public ::testing::TestWithParam<bool> {};

TEST_P(ReleaseAll, LeavesEveryInstanceInactiveAndUnderStorageWhenSet) {
    const bool withStorage = GetParam();
    PoolFixture f(0, withStorage);
    std::vector<CageView*> cages{f.pool->Get<CageView>(), f.pool->Get<CageView>(), f.pool->Get<CageView>()};
    f.pool->ReleaseAllInstances();
    EXPECT_EQ(f.pool->CountInstances(), 0);
    EXPECT_EQ(f.pool->CountPooled(), 3);
    for (CageView* c : cages) {
        EXPECT_FALSE(c->gameObject().activeSelf());
        // Without storage a released copy keeps its place under content, and only its inactive
        // flag shows that it is parked.
        EXPECT_EQ(PoolFixture::ParentOf(c), withStorage ? &f.storage->transform() : &f.content->transform());
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, ReleaseAll, ::testing::Bool(),
                         [](const auto& test) { return test.param ? std::string("WithStorage") : std::string("WithoutStorage"); });

TEST(ComponentPool, PutInstancesToPoolParksThemAsTheyAreAndHandsThemOutFirst) {
    // One parked copy and two requests: a reuses the parked one and b is newly made, so both
    // origins are covered.
    PoolFixture f(1);
    CageView* a = f.pool->Get<CageView>();
    CageView* b = f.pool->Get<CageView>();
    f.pool->PutInstancesToPool();
    EXPECT_EQ(f.pool->CountInstances(), 0);
    EXPECT_EQ(f.pool->CountPooled(), 2);
    // Only the bookkeeping has changed so far: both count as pooled, yet a is still active under
    // content.
    EXPECT_TRUE(a->gameObject().activeSelf());
    EXPECT_EQ(PoolFixture::ParentOf(a), &f.content->transform());
    EXPECT_EQ(f.pool->Get<CageView>(), a);
    EXPECT_EQ(f.pool->Get<CageView>(), b);

    // The two Get calls handed a and b out again, so they must go back before HideUnusedInstances
    // treats them as unused.
    f.pool->PutInstancesToPool();
    f.pool->HideUnusedInstances();
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_FALSE(b->gameObject().activeSelf());
}

TEST(ComponentPool, DisposeDestroysEveryInstance) {
    PoolFixture f(2);
    // A Ref tests false once its target is destroyed, whereas a raw pointer would dangle. One copy
    // is handed out and one still parked, so Dispose is checked on both.
    engine::Ref<CageView> handed = f.pool->Get<CageView>();
    f.pool->Dispose();
    // Destruction is only required to be complete after a frame, not on return from Dispose.
    f.world.Tick(1.0f / 60);
    EXPECT_FALSE(handed);
    EXPECT_EQ(f.storage->transform().childCount(), 0);
    EXPECT_EQ(f.pool->CountPooled(), 0);
    EXPECT_NE(f.pool->Get<CageView>(), nullptr) << "the pool still works after Dispose";
}

TEST(ComponentPool, AnInstanceWithoutTheAskedComponentIsNeitherHandedOutNorParked) {
    PoolFixture f(1);
    EXPECT_EQ(f.pool->Get<Unrelated>(), nullptr);
    // The parked copy is used up by the failed request: pooled goes from 1 to 0 and instances
    // stays 0.
    EXPECT_EQ(f.pool->CountInstances(), 0);
    EXPECT_EQ(f.pool->CountPooled(), 0);
}

TEST(ComponentPool, AnInvalidTemplateGivesNothing) {
    // Built by hand because PoolFixture always configures a template, and this pool must have
    // none.
    engine::World world;
    auto& pool = world.CreateObject("Pools").AddComponent<ComponentPoolFactory>();
    EXPECT_EQ(pool.Get<CageView>(), nullptr);
    EXPECT_EQ(pool.CountInstances(), 0);
}

TEST(ComponentPool, GetPlacesTheInstanceAtTheAskedSiblingIndex) {
    PoolFixture f(0, /*withStorage=*/false);
    CageView* a = f.pool->Get<CageView>();
    CageView* b = f.pool->Get<CageView>();
    // Index 0 puts c in front and shifts the others along: a goes from 0 to 1 and b from 1 to 2.
    CageView* c = f.pool->Get<CageView>(0);
    EXPECT_EQ(c->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(b->transform().GetSiblingIndex(), 2);
    EXPECT_TRUE(a->gameObject().activeInHierarchy());
}

}  // namespace
