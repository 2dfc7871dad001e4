// Where the computer hiders are headed, filed by grid cell: a query is offered every claim
// within its reach wherever the cell edges fall, and claims move and go with their
// controllers; then the destination choice keeping clear of caged hiders on such layouts.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "ControlFixture.h"
#include "control/ClaimedSpots.h"
#include "control/HiderAIController.h"

using engine::Vec3;

namespace {

class ClaimedSpotsTest : public ControlTest {
protected:
    // `n` hiders with computer control standing round the origin (not started: nothing of
    // theirs is filed until a test files it).
    std::vector<const HiderAIController*> Controllers(int n) {
        std::vector<const HiderAIController*> ais;
        for (int i = 0; i < n; ++i) ais.push_back(&AddHiderAI(AddHider({-3.0f + i, 0, -4})));
        return ais;
    }
    static std::set<const HiderAIController*> Offered(const ClaimedSpots& spots, const Vec3& at, float radius) {
        std::set<const HiderAIController*> offered;
        spots.AnyNear(at, radius, [&](const HiderAIController& ai) {
            offered.insert(&ai);
            return false;
        });
        return offered;
    }
    // The ground test the AI applies to a destination and a claim.
    static bool Within(const Vec3& a, const Vec3& b, float radius) {
        const engine::Vec2 gap(a.x - b.x, a.z - b.z);
        return glm::dot(gap, gap) < radius * radius;
    }
};

// Spots on both sides of cell edges and corners, at the origin, negative and far out: a query
// at any of them must be offered every claim within reach.
struct SpotsCase {
    const char* name;
    Vec3 origin;
    float radius;
};

class ClaimedSpotsReachTest : public ClaimedSpotsTest, public ::testing::WithParamInterface<SpotsCase> {};

TEST_P(ClaimedSpotsReachTest, AQueryIsOfferedEveryClaimWithinItsReach) {
    const SpotsCase& c = GetParam();
    const auto ais = Controllers(4);
    // Claims and queries on a fine lattice around the origin (cell edges are every 2 units).
    std::vector<Vec3> lattice;
    for (float dx : {-2.5f, -2.01f, -2.0f, -1.99f, -0.5f, -0.01f, 0.0f, 0.01f, 0.49f, 1.99f, 2.0f, 2.01f})
        for (float dz : {-2.0f, -0.3f, 0.0f, 0.3f, 1.99f, 2.0f}) lattice.push_back(c.origin + Vec3(dx, 0, dz));
    ClaimedSpots spots;
    for (size_t first = 0; first < lattice.size(); first += ais.size()) {
        std::vector<Vec3> claimed;
        for (size_t k = 0; k < ais.size() && first + k < lattice.size(); ++k) {
            claimed.push_back(lattice[first + k]);
            spots.Claim(*ais[k], lattice[first + k]);
        }
        for (const Vec3& at : lattice) {
            const auto offered = Offered(spots, at, c.radius);
            for (size_t k = 0; k < claimed.size(); ++k) {
                if (!Within(claimed[k], at, c.radius)) continue;
                ASSERT_TRUE(offered.count(ais[k])) << "claim at " << claimed[k].x << ", " << claimed[k].z
                                                   << " not offered to " << at.x << ", " << at.z;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClaimedSpotsReachTest,
                         ::testing::Values(SpotsCase{"AtTheOrigin", {0, 0, 0}, 0.5f},
                                           SpotsCase{"OnACellCorner", {2, 0, -2}, 0.5f},
                                           SpotsCase{"NegativeSide", {-7, 0, -9}, 0.5f},
                                           SpotsCase{"FarOut", {40000, 0, -60000}, 0.5f},
                                           SpotsCase{"ALongReach", {1, 0, 1}, 2.5f}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ClaimedSpotsTest, AClaimMovesWithItsControllerAndIsWithdrawnOnce) {
    const auto ais = Controllers(2);
    ClaimedSpots spots;
    spots.Claim(*ais[0], {1, 0, 1});
    spots.Claim(*ais[1], {1.2f, 0, 1});
    spots.Claim(*ais[0], {-6, 0, 3});  // filed again: the old spot is free
    EXPECT_EQ(Offered(spots, {1, 0, 1}, 0.5f), (std::set<const HiderAIController*>{ais[1]}));
    EXPECT_EQ(Offered(spots, {-6, 0, 3.2f}, 0.5f), (std::set<const HiderAIController*>{ais[0]}));
    EXPECT_EQ(spots.claimCount(), 2u);
    spots.Withdraw(*ais[1]);
    spots.Withdraw(*ais[1]);
    EXPECT_TRUE(Offered(spots, {1, 0, 1}, 0.5f).empty());
    EXPECT_EQ(spots.claimCount(), 1u);
}

TEST_F(ClaimedSpotsTest, SpotsThatAreNotNumbersAreNearNothing) {
    const auto ais = Controllers(2);
    ClaimedSpots spots;
    const float nan = std::nanf(""), inf = INFINITY;
    spots.Claim(*ais[0], {nan, 0, 0});
    spots.Claim(*ais[1], {0, 0, inf});
    EXPECT_EQ(spots.claimCount(), 0u);
    spots.Claim(*ais[0], {0, 0, 0});
    EXPECT_TRUE(Offered(spots, {nan, 0, 0}, 0.5f).empty());
    EXPECT_TRUE(Offered(spots, {0, 0, -inf}, 0.5f).empty());
    EXPECT_EQ(Offered(spots, {0, 0, 0}, 0.5f).size(), 1u);
}

TEST_F(ClaimedSpotsTest, AControllersClaimGoesWithItsHider) {
    BuildLevel({{5, 0, 5}, {-5, 0, 5}, {0, 0, -8}});
    std::vector<Hider*> hiders;
    for (int i = 0; i < 3; ++i) {
        hiders.push_back(&AddHider({-2.0f + i, 0, -4}));
        AddHiderAI(*hiders.back());
    }
    const size_t before = ClaimedSpots::Instance().claimCount();
    for (Hider* h : hiders) h->StartGame();  // each draws a first destination
    EXPECT_EQ(ClaimedSpots::Instance().claimCount(), before + 3);
    engine::Destroy(hiders[0]->gameObject());
    engine::Destroy(*hiders[1]->gameObject().GetComponent<HiderAIController>());
    t.Step();
    EXPECT_EQ(ClaimedSpots::Instance().claimCount(), before + 1);
}

// The destination choice against caged hiders: none is sent within the spacing of a caged
// hider, where it was caught or where it was put since, nor of another's destination, on
// layouts whose hiding points lie inside cells, on cell corners and on cell edges.
struct LayoutCase {
    const char* name;
    Vec3 a, b;
};

class CageSpacingTest : public ClaimedSpotsTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(CageSpacingTest, NoHiderIsSentNearACagedHiderOrAnotherDestination) {
    const LayoutCase& c = GetParam();
    BuildLevel({c.a, c.b, {0, 0, -8}});  // the last point is never drawn
    std::vector<HiderAIController*> ais;
    for (int i = 0; i < 3; ++i) ais.push_back(&AddHiderAI(AddHider({-2.0f + i, 0, -4})));
    Hider& cagedA = AddHider(c.a);
    Hider& cagedB = AddHider(c.b + Vec3(0.6f, 0, 0));
    for (Hider* h : {&cagedA, &cagedB}) {
        h->canRescueOthers = false;
        h->GetCaught();
    }
    for (auto& ref : *roster->hiders) ref->StartGame();
    t.Step();
    cagedB.transform().SetPosition(c.b + Vec3(0, 0, -0.6f));  // put elsewhere once caged
    for (int round = 0; round < 40; ++round) {
        for (HiderAIController* ai : ais) ai->Hide();
        for (size_t i = 0; i < ais.size(); ++i) {
            const Vec3 d = ais[i]->navMeshAgent->destination();
            for (Hider* caged : {&cagedA, &cagedB})
                ASSERT_GE(Flat(d, caged->transform().position()), HiderAIController::kDestinationSpacing - 1e-3f)
                    << "round " << round << ", hider " << i << " sent onto a cage";
            for (size_t j = i + 1; j < ais.size(); ++j)
                ASSERT_GE(Flat(d, ais[j]->navMeshAgent->destination()), HiderAIController::kDestinationSpacing - 1e-3f)
                    << "round " << round << ", hiders " << i << " and " << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CageSpacingTest,
                         ::testing::Values(LayoutCase{"InsideCells", {5, 0, 5}, {-5, 0, 5}},
                                           LayoutCase{"OnCellCorners", {2, 0, 2}, {-4, 0, 4}},
                                           LayoutCase{"OnCellEdges", {6, 0, 3}, {-3, 0, 6}}),
                         [](const auto& test) { return std::string(test.param.name); });

// Hiders outside the roster list keep nobody away: both hiding points are ringed with caged
// hiders of the list but for one gap each, filled with caged hiders that have left the list.
// The computer hider goes into a gap, never next to a caged hider of the list.
TEST_F(ClaimedSpotsTest, ACagedHiderOutsideTheListLeavesItsSpotFree) {
    const Vec3 a{5, 0, 5}, b{-5, 0, 5};
    BuildLevel({a, b, {0, 0, -8}});  // the last point is never drawn
    Hider& walker = AddHider({0, 0, -5});
    HiderAIController& ai = AddHiderAI(walker);
    std::vector<Hider*> cages;
    std::vector<Hider*> outsiders;
    for (const Vec3& p : {a, b}) {
        const Vec3 gap = p + Vec3(1, 0, 0);  // the first spot of the outer ring
        for (int i = -4; i <= 4; ++i)
            for (int j = -4; j <= 4; ++j) {
                const Vec3 at = p + Vec3(0.45f * i, 0, 0.45f * j);
                if (Flat(at, p) > 1.6f) continue;
                (Flat(at, gap) < 0.75f ? outsiders : cages).push_back(&AddHider(at));
            }
    }
    for (Hider* h : cages) h->GetCaught();
    for (Hider* h : outsiders) h->GetCaught();
    auto& list = *roster->hiders;
    for (Hider* h : outsiders) std::erase_if(list, [&](const engine::Ref<Hider>& r) { return r.get() == h; });
    walker.StartGame();
    t.Step();  // the walker's agent joins the crowd
    for (int round = 0; round < 20; ++round) {
        ai.Hide();
        const Vec3 d = ai.navMeshAgent->destination();
        ASSERT_LT(std::min(Flat(d, a), Flat(d, b)), 1.6f) << "round " << round << ": not sent to a hiding point";
        for (Hider* h : cages)
            ASSERT_GE(Flat(d, h->transform().position()), HiderAIController::kDestinationSpacing - 1e-3f)
                << "round " << round << ": sent next to a caged hider of the list";
    }
}

}  // namespace
