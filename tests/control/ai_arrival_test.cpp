// Arrival of the AI's walks when the end of a walk is crowded: a caged hider standing on the
// end, two hiders sharing a hiding point, and the cheap distance test in front of the path's.
#include <cmath>
#include <vector>

#include "ControlFixture.h"
#include "control/AISteering.h"
#include "control/HiderAIController.h"
#include "control/SeekerAIController.h"

using engine::Vec3;

namespace {

class ArrivalTest : public ControlTest {
protected:
    // A hider caged at `at` (its agent stopped there, as a caught computer hider's is).
    Hider& CagedHider(const Vec3& at) {
        Hider& h = AddHider(at);
        AddHiderAI(h);
        t.Step();  // joins the crowd
        h.GetCaught();
        return h;
    }
    // Each of `rounds` rounds every hider draws a new hiding place; no two destinations may ever
    // lie closer than the spacing the AI keeps between hiders.
    static void ExpectDestinationsApartOverHides(const std::vector<HiderAIController*>& ais, int rounds) {
        for (int round = 0; round < rounds; ++round) {
            for (HiderAIController* ai : ais) ai->Hide();
            for (size_t a = 0; a < ais.size(); ++a)
                for (size_t b = a + 1; b < ais.size(); ++b) {
                    const Vec3 da = ais[a]->navMeshAgent->destination(), db = ais[b]->navMeshAgent->destination();
                    ASSERT_GE(Flat(da, db), HiderAIController::kDestinationSpacing - 1e-3f)
                        << "round " << round << ", hiders " << a << " and " << b;
                }
        }
    }
};

// The walker's destination is the caged hider's own spot, or a spot just beside it.
class SeekerAtCage : public ArrivalTest, public ::testing::WithParamInterface<float> {};

TEST_P(SeekerAtCage, TheSeekerArrivesAtAPointWhereACagedHiderStands) {
    BuildLevel({{6, 0, 6}, {-6, 0, 6}, {0, 0, -6}});
    const Vec3 cage{4, 0, 4};
    CagedHider(cage);
    Seeker& s = AddSeeker({-4, 0, -4});
    SeekerAIController& ai = AddSeekerAI(s);
    ai.isPlaying = true;
    t.Step();
    ai.Seek(cage + Vec3(GetParam(), 0, 0));
    EXPECT_TRUE(t.RunUntil([&] { return s.state == Seeker::State::Look; }, 3.0))
        << "still walking " << Flat(s.transform().position(), cage) << " from the cage";
}

INSTANTIATE_TEST_SUITE_P(OnAndBeside, SeekerAtCage, ::testing::Values(0.0f, 0.1f, 0.2f));

TEST_F(ArrivalTest, AHiderArrivesBesideACagedHiderOnItsDestination) {
    BuildLevel({{6, 0, 6}, {-6, 0, 6}, {0, 0, -6}});
    const Vec3 cage{4, 0, 4};
    CagedHider(cage);
    Hider& walker = AddHider({-4, 0, -4});
    auto& ai = AddHiderAI(walker);
    ai.isPlaying = true;
    t.Step();
    walker.ToMoveState();
    ai.navMeshAgent->SetDestination(cage);
    ASSERT_TRUE(t.RunUntil([&] { return walker.state == Hider::State::Idle; }, 3.0))
        << "still walking " << Flat(walker.transform().position(), cage) << " from the cage";
    // Once arrived it stands still for its wait.
    const Vec3 at = walker.transform().position();
    t.RunFor(0.5);
    EXPECT_LT(Flat(walker.transform().position(), at), 0.05f);
}

TEST_F(ArrivalTest, TwoHidersAreNeverSentToOneSpot) {
    // Two drawable points: five hiders share them, so every draw lands near someone else's.
    BuildLevel({{5, 0, 5}, {-5, 0, 5}, {0, 0, -8}});
    std::vector<HiderAIController*> ais;
    for (int i = 0; i < 5; ++i) {
        Hider& h = AddHider({-2.0f + i, 0, -4});
        ais.push_back(&AddHiderAI(h));
    }
    for (auto& ref : *roster->hiders) ref->StartGame();  // takes the list, draws a first point
    t.Step();
    ExpectDestinationsApartOverHides(ais, 40);
}

TEST_F(ArrivalTest, AHiderPutInAnotherPlaceOfTheRosterIsKeptApartByItsOwnDestination) {
    // As above, then a new hider takes place 2 of the list while the old one lives on outside
    // it: the others must go by the new one's destination, not by what place 2 held before.
    BuildLevel({{5, 0, 5}, {-5, 0, 5}, {0, 0, -8}});
    std::vector<HiderAIController*> ais;
    for (int i = 0; i < 5; ++i) ais.push_back(&AddHiderAI(AddHider({-2.0f + i, 0, -4})));
    for (auto& ref : *roster->hiders) ref->StartGame();
    t.Step();
    for (int round = 0; round < 10; ++round)
        for (HiderAIController* ai : ais) ai->Hide();
    Hider& newcomer = AddHider({0, 0, -2});
    auto& list = *roster->hiders;
    list[2] = list.back();
    list.pop_back();
    ais[2] = &AddHiderAI(newcomer);
    newcomer.StartGame();
    t.Step();
    ExpectDestinationsApartOverHides(ais, 40);
}

TEST_F(ArrivalTest, ComputerHidersSharingPointsKeepWalkingBetweenThem) {
    // Five hiders over two drawable points for 20 s: none may stand in Move for 2 s.
    BuildLevel({{5, 0, 5}, {-5, 0, 5}, {0, 0, -8}});
    for (int i = 0; i < 5; ++i) AddHiderAI(AddHider({-2.0f + i, 0, -4}));
    for (auto& ref : *roster->hiders) ref->StartGame();
    std::vector<Vec3> anchor(roster->hiders->size());
    std::vector<double> since(roster->hiders->size(), 0.0);
    for (int frame = 0; frame < 20 * 60; ++frame) {
        t.Step();
        for (size_t i = 0; i < roster->hiders->size(); ++i) {
            Hider& h = *(*roster->hiders)[i];
            const Vec3 p = h.transform().position();
            if (h.state != Hider::State::Move || Flat(p, anchor[i]) >= 0.3f) {
                anchor[i] = p;
                since[i] = 0.0;
                continue;
            }
            since[i] += t.frameTime;
            ASSERT_LT(since[i], 2.0) << "hider " << i << " runs in place at frame " << frame;
        }
    }
}

TEST_F(ArrivalTest, TheArrivalTestAgreesWithThePathLengthTest) {
    // A wall between the agent and its end: the straight distance is short, the path long.
    BuildLevel({{6, 0, 6}, {-6, 0, 6}, {0, 0, -6}}, {LevelBoxDef{{0, 0, 0}, {12, 2, 0.5f}, 0}});
    Seeker& s = AddSeeker({0, 0, -1.5f});
    auto& agent = s.gameObject().AddComponent<engine::nav::NavAgent>();
    agent.stoppingDistance = 4.0f;
    t.Step();
    agent.SetDestination({0, 0, 1.5f});
    t.RunFor(0.1);
    ASSERT_TRUE(agent.hasPath());
    EXPECT_LE(agent.straightDistanceToEnd(), agent.remainingDistance());
    EXPECT_GT(agent.remainingDistance(), 4.0f);
    EXPECT_FALSE(ai_steering::IsArrived(agent, 0.0f, 1e9f)) << "arrived through the wall";
}

}  // namespace
