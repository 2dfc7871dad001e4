// Cached world poses: whatever order poses are set and read in, a transform's world pose, its
// version and the change feed follow every change of it or of an ancestor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/core.h"

using namespace engine;

namespace {

// root -> mid -> leaf, plus a second child of root.
struct Chain : ::testing::Test {
    World world;
    Transform& root = world.CreateObject("root").transform();
    Transform& mid = world.CreateObject("mid").transform();
    Transform& leaf = world.CreateObject("leaf").transform();
    Transform& side = world.CreateObject("side").transform();
    void SetUp() override {
        mid.SetParent(&root, false);
        leaf.SetParent(&mid, false);
        side.SetParent(&root, false);
    }
    Transform& Named(char c) { return c == 'r' ? root : c == 'm' ? mid : c == 'l' ? leaf : side; }
};

// The world matrix built from the local poses alone, without any cache.
Mat4 Uncached(const Transform& t) {
    Mat4 local = glm::translate(Mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                 glm::scale(Mat4(1.0f), t.localScale());
    return t.parent() ? Uncached(*t.parent()) * local : local;
}

void ExpectNear(const Mat4& a, const Mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << "at " << c << "," << r;
}

// Each step is "<op><node>": p moves, t turns, s scales, R reads the world position.
TEST_F(Chain, WorldPosesFollowEveryOrderOfChangesAndReads) {
    const std::vector<std::string> scripts = {
        "pr pr pr",             // the same transform set again without a read
        "Rl pr tr sr",          // all read, then the root changed three ways
        "Rl pr Rr pm tl",       // the root read alone: its children still wait
        "pl Rl pr pm Rm pr",    // a read in the middle of the chain, then its parent again
        "Rs pm pr Rl ts Rs",    // a sibling read, the other branch changed
        "Rl tl pl Rm pr tr Rl", // deepest first, then back up
    };
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        float k = 1.0f;
        for (size_t i = 0; i + 1 < script.size(); i += 3) {
            Transform& t = Named(script[i + 1]);
            k += 1.0f;
            switch (script[i]) {
                case 'p': t.SetLocalPosition({k, 0.5f * k, -k}); break;
                case 't': t.SetLocalEulerAngles({0.0f, 15.0f * k, 5.0f}); break;
                case 's': t.SetLocalScale(Vec3(0.5f + 0.1f * k)); break;
                case 'R': t.position(); break;
            }
        }
        for (Transform* t : {&root, &mid, &leaf, &side}) ExpectNear(t->localToWorldMatrix(), Uncached(*t));
    }
}

TEST_F(Chain, VersionGrowsWithEachChangeAfterTheLastRead) {
    leaf.position();
    unsigned seen = leaf.version();
    root.SetLocalPosition({1, 0, 0});
    EXPECT_GT(leaf.version(), seen) << "an ancestor moved";
    leaf.position();
    seen = leaf.version();
    side.SetLocalPosition({2, 0, 0});
    EXPECT_EQ(leaf.version(), seen) << "another branch moved";
    mid.SetLocalRotation(math::FromHeading(30.0f));
    EXPECT_GT(leaf.version(), seen);
}

TEST_F(Chain, ChangeFeedReportsFollowedDescendantsAgainAfterEachClear) {
    TransformChanges feed;
    auto reported = [&] {
        const auto& c = feed.changed();
        return std::count(c.begin(), c.end(), &leaf);
    };
    leaf.SetLocalPosition({0, 1, 0});  // dirty when followed: the first pose counts as a change
    feed.Follow(leaf);
    EXPECT_EQ(reported(), 1);
    feed.Clear();
    root.SetLocalPosition({1, 0, 0});
    root.SetLocalPosition({2, 0, 0});
    EXPECT_EQ(reported(), 1) << "once until cleared";
    feed.Clear();  // nobody read the leaf's pose in between
    root.SetLocalPosition({3, 0, 0});
    EXPECT_EQ(reported(), 1);
    EXPECT_FLOAT_EQ(leaf.position().x, 3.0f);
    feed.Unfollow(leaf);
    root.SetLocalPosition({4, 0, 0});
    EXPECT_EQ(reported(), 0);
}

}  // namespace
