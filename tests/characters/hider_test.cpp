// The hider's rescue test, its caught/released operations, layers and visibility, and the
// ground probe of both kinds.
#include "CharacterFixture.h"
#include "engine/physics/Collider.h"

using engine::Vec3;
using engine::physics::Layers;

namespace {

// One raising of OnGetReleased, its two arguments in the order the handler gets them. Equality
// compares the pointers, so comparing lists of these checks who freed whom, how often and in which
// order.
struct Release {
    Hider* rescuer;
    Hider* released;
    bool operator==(const Release&) const = default;
};

TEST_F(CharacterTest, AFreeHiderReleasesEveryRescuableCaughtHiderWithinItsRescueDistance) {
    Hider& rescuer = AddHider({0, 0, 0});
    Hider& left = AddHider({-0.2f, 0, 0});
    Hider& right = AddHider({0.25f, 0, 0});
    Hider& tooFar = AddHider({0.3f, 0, 0.1f});  // 0.316 away
    Hider& locked = AddHider({0, 0, 0.1f});
    locked.canBeRescued = false;
    // It stands within reach but is never caught. Its state would be Idle with or without a
    // release, so only the recorded events can show that the pass left it alone.
    Hider& free = AddHider({0, 0, -0.1f});
    std::vector<Release> releases;
    for (Hider* h : {&left, &right, &tooFar, &locked, &free}) {
        if (h != &free) h->GetCaught();
        h->OnGetReleased.Attach([&](Hider& by, Hider& who) { releases.push_back({&by, &who}); });
    }
    for (Hider* h : {&left, &right, &tooFar, &locked, &free}) h->canRescueOthers = false;  // only `rescuer` tests
    for (auto& h : *roster->hiders) h->StartGame();

    t.Step();

    // Comparing the whole list also rules out a repeated release and fixes the order: `left` was
    // added before `right` and is freed first.
    EXPECT_EQ(releases, (std::vector<Release>{{&rescuer, &left}, {&rescuer, &right}}));
    EXPECT_EQ(left.state, Hider::State::Idle);
    EXPECT_EQ(right.state, Hider::State::Idle);
    EXPECT_EQ(tooFar.state, Hider::State::Caught);
    EXPECT_EQ(locked.state, Hider::State::Caught);
}

// However a hider came to be caught, the next rescue pass releases it.
struct CaughtHowCase {
    const char* name;
    // Puts `caged` into the caught state in the case's own way. The second hider is already caught
    // and serves as a source to copy the state from.
    void (*cage)(Hider& caged, Hider& otherCaught);
};

class CaughtHowTest : public CharacterTest, public ::testing::WithParamInterface<CaughtHowCase> {};

TEST_P(CaughtHowTest, ACaughtHiderIsReleasedInTheNextPassHoweverItsStateWasSet) {
    Hider& rescuer = AddHider({0, 0, 0});
    Hider& caged = AddHider({0.1f, 0, 0});
    Hider& farCaught = AddHider({5, 0, 0});
    farCaught.GetCaught();
    for (Hider* h : {&caged, &farCaught}) h->canRescueOthers = false;
    rescuer.StartGame();
    // This step lets one pass go by while `caged` is still free, so the catch below comes after
    // the rescuer has already been at work.
    t.Step();
    ASSERT_EQ(caged.state, Hider::State::Idle);

    GetParam().cage(caged, farCaught);
    t.Step();

    EXPECT_EQ(caged.state, Hider::State::Idle);
    // At 5 units from the rescuer this one stays out of reach. It also shows that copying its
    // state to `caged` did not tie the two together.
    EXPECT_EQ(farCaught.state, Hider::State::Caught);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaughtHowTest,
    ::testing::Values(CaughtHowCase{"GetCaught", [](Hider& h, Hider&) { h.GetCaught(); }},
                      CaughtHowCase{"AssignedCaught", [](Hider& h, Hider&) { h.state = Hider::State::Caught; }},
                      CaughtHowCase{"CopiedFromACaughtHider", [](Hider& h, Hider& other) { h.state = other.state; }},
                      CaughtHowCase{"CaughtReleasedAndCaughtAgain",
                                    [](Hider& h, Hider&) {
                                        // Caught, freed and caught again with no step in between,
                                        // so no pass sees the middle state. Only the final Caught
                                        // may count.
                                        h.state = Hider::State::Caught;
                                        h.state = Hider::State::Move;
                                        h.GetCaught();
                                    }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(CharacterTest, AHiderCaughtByAReleaseHandlerLaterInTheListIsReleasedInTheSamePass) {
    Hider& rescuer = AddHider({0, 0, 0});
    Hider& first = AddHider({0.1f, 0, 0});
    Hider& second = AddHider({-0.1f, 0, 0});
    for (Hider* h : {&first, &second}) h->canRescueOthers = false;
    first.GetCaught();
    std::vector<Release> releases;
    first.OnGetReleased.Attach([&](Hider& by, Hider& who) {
        releases.push_back({&by, &who});
        // Runs inside the rescue pass, while `first` is being released. `second` was added after
        // `first`, so the pass has yet to come to it.
        second.GetCaught();
    });
    second.OnGetReleased.Attach([&](Hider& by, Hider& who) { releases.push_back({&by, &who}); });
    rescuer.StartGame();

    t.Step();

    // Only one step has run, so the second entry appears only if the pass looks at each hider's
    // state when it reaches it, not at a set of caught hiders fixed beforehand.
    EXPECT_EQ(releases, (std::vector<Release>{{&rescuer, &first}, {&rescuer, &second}}));
}

TEST_F(CharacterTest, ADestroyedCaughtHiderLeavesTheOthersRescuable) {
    Hider& rescuer = AddHider({0, 0, 0});
    Hider& gone = AddHider({0.1f, 0, 0});
    gone.GetCaught();
    engine::Destroy(gone.gameObject());
    // Lets the destruction take effect before the next hider is added. The rescuer has not started
    // yet, so this step frees nobody.
    t.Step();
    Hider& caged = AddHider({-0.1f, 0, 0});
    caged.canRescueOthers = false;
    caged.GetCaught();
    rescuer.StartGame();

    t.Step();

    // A leftover of the destroyed hider in the rescue bookkeeping must neither stop the pass nor
    // hide a hider that was caught later.
    EXPECT_EQ(caged.state, Hider::State::Idle);
}

// The rescue reach at its edge: nearer than the rescuer's own rescueDistance releases,
// exactly at it or beyond does not.
struct ReachCase {
    const char* name;
    float rescueDistance;
    // Distance along x between the two hiders, as the rescuer stands at the origin.
    float gap;
    bool released;
};

class RescueReachTest : public CharacterTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(RescueReachTest, ACaughtHiderIsReleasedOnlyNearerThanTheRescuersReach) {
    const ReachCase& c = GetParam();
    Hider& rescuer = AddHider({0, 0, 0});
    // Set on the rescuer alone; the caged hider keeps its own value. The 2.0 cases therefore show
    // that the rescuer's distance decides.
    rescuer.rescueDistance = c.rescueDistance;
    Hider& caged = AddHider({c.gap, 0, 0});
    caged.canRescueOthers = false;
    caged.GetCaught();
    rescuer.StartGame();

    t.Step();

    // Comparing two truth values checks both outcomes with one line: freed where the case says so,
    // still caught where it does not.
    EXPECT_EQ(caged.state == Hider::State::Idle, c.released);
}

// The comparison is strict: 0.2999 is nearer than 0.3 and frees, while 0.3 against 0.3 does not.
// By the same rule a reach of 0 frees nobody, even a hider standing on the same spot with a gap of
// 0.
INSTANTIATE_TEST_SUITE_P(Cases, RescueReachTest,
                         ::testing::Values(ReachCase{"JustInside", 0.3f, 0.2999f, true},
                                           ReachCase{"AtTheReach", 0.3f, 0.3f, false},
                                           ReachCase{"JustOutside", 0.3f, 0.3001f, false},
                                           ReachCase{"ALongReach", 2.0f, 1.99f, true},
                                           ReachCase{"ALongReachExceeded", 2.0f, 2.01f, false},
                                           ReachCase{"NoReach", 0.0f, 0.0f, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// A caught hider that is moved into reach after a rescue pass looked at it (out of reach) is
// released by the next pass, however it was moved.
struct MoveCase {
    const char* name;
    // Brings the hider to the world position `to`, by whichever route the case is about.
    void (*move)(Hider& caged, const Vec3& to);
};

class CaughtMovedTest : public CharacterTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(CaughtMovedTest, ACaughtHiderMovedIntoReachAfterAPassIsReleasedByTheNext) {
    Hider& rescuer = AddHider({0, 0, 0});
    Hider& caged = AddHider({5, 0, 0});
    caged.canRescueOthers = false;
    caged.GetCaught();
    rescuer.StartGame();
    // This pass sees the caged hider 5 units away and must leave it. A position remembered from
    // here would make the next pass miss the move.
    t.Step();
    ASSERT_EQ(caged.state, Hider::State::Caught);

    GetParam().move(caged, {0, 0, 0.1f});
    t.Step();

    EXPECT_EQ(caged.state, Hider::State::Idle);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaughtMovedTest,
    ::testing::Values(MoveCase{"SetPosition", [](Hider& h, const Vec3& to) { h.transform().SetPosition(to); }},
                      MoveCase{"SetLocalPosition", [](Hider& h, const Vec3& to) { h.transform().SetLocalPosition(to); }},
                      MoveCase{"Teleport", [](Hider& h, const Vec3& to) { h.Teleport(to); }},
                      MoveCase{"ItsParentMoved",
                               [](Hider& h, const Vec3& to) {
                                   auto& parent = h.world().CreateObject("Carrier");
                                   h.transform().SetParent(&parent.transform());
                                   // Only the parent is moved; the hider's own position is never
                                   // written. With the hider at (5, 0, 0) and a target of (0, 0,
                                   // 0.1) the parent goes to (-5, 0, 0.1), which carries the child
                                   // onto the target.
                                   parent.transform().SetPosition(to - h.transform().position());
                               }}),
    [](const auto& test) { return std::string(test.param.name); });

// What the would-be rescuer is like when the pass runs, and whether the caught hider 0.1 away from
// it should then be freed.
struct RescuerCase {
    const char* name;
    bool started;
    bool canRescueOthers;
    Hider::State state;
    bool releases;
};

class RescuerTest : public CharacterTest, public ::testing::WithParamInterface<RescuerCase> {};

TEST_P(RescuerTest, OnlyAPlayingFreeHiderAllowedToRescueReleasesOthers) {
    const RescuerCase& c = GetParam();
    Hider& rescuer = AddHider({0, 0, 0});
    Hider& caged = AddHider({0.1f, 0, 0});
    caged.canRescueOthers = false;
    caged.GetCaught();
    if (c.started) rescuer.StartGame();
    // The permission and the state are written after StartGame, so the pass sees the case's values
    // whatever starting the game does to them.
    rescuer.canRescueOthers = c.canRescueOthers;
    // Caught is entered through the real operation; the free states are simply assigned.
    if (c.state == Hider::State::Caught) rescuer.GetCaught();
    else rescuer.state = c.state;
    caged.StartGame();

    t.Step();

    EXPECT_EQ(caged.state == Hider::State::Idle, c.releases);
}

// Each refused case differs from PlayingIdle in one field, so that field alone must stop the
// rescue. Win still rescues: having won does not count as being caught.
INSTANTIATE_TEST_SUITE_P(Cases, RescuerTest,
                         ::testing::Values(RescuerCase{"PlayingIdle", true, true, Hider::State::Idle, true},
                                           RescuerCase{"PlayingMoving", true, true, Hider::State::Move, true},
                                           RescuerCase{"PlayingWon", true, true, Hider::State::Win, true},
                                           RescuerCase{"NotStarted", false, true, Hider::State::Idle, false},
                                           RescuerCase{"NotAllowed", true, false, Hider::State::Idle, false},
                                           RescuerCase{"ItselfCaught", true, true, Hider::State::Caught, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(CharacterTest, AfterStopGameAHiderNoLongerRescues) {
    Hider& rescuer = AddHider({0, 0, 0});
    Hider& caged = AddHider({0.1f, 0, 0});
    caged.canRescueOthers = false;
    caged.GetCaught();
    rescuer.StartGame();
    // Stopped before any step has run, so no pass can happen while the rescuer is playing.
    rescuer.StopGame();
    t.Step();
    EXPECT_EQ(caged.state, Hider::State::Caught);
    EXPECT_EQ(rescuer.state, Hider::State::Idle);  // StopGame keeps the state
}

TEST_F(CharacterTest, CaughtAndReleasedCrossFadeAndRaiseTheirEvents) {
    Hider& hider = AddHider({0, 0, 0});
    // It is 3 units away and never started, so no rescue pass can interfere; the release below
    // comes from the direct call.
    Hider& rescuer = AddHider({3, 0, 0});
    Hider* caughtArg = nullptr;
    std::vector<Release> released;
    hider.OnGetCaught.Attach([&](Hider& h) { caughtArg = &h; });
    hider.OnGetReleased.Attach([&](Hider& by, Hider& who) { released.push_back({&by, &who}); });

    hider.GetCaught();
    // Checked before any step: the event and the state change both happen within the GetCaught
    // call itself.
    EXPECT_EQ(caughtArg, &hider);
    EXPECT_EQ(hider.state, Hider::State::Caught);
    // The animator needs running time to finish the cross-fade, so the state name is read only
    // after half a second.
    t.RunFor(0.5);
    EXPECT_TRUE(hider.animator->GetCurrentAnimatorStateInfo(0).IsName("Caught"));

    // The direct call tests neither distance nor whether the rescuer is playing; those conditions
    // belong to the rescue pass.
    hider.GetReleased(rescuer);
    EXPECT_EQ(released, (std::vector<Release>{{&rescuer, &hider}}));
    EXPECT_EQ(hider.state, Hider::State::Idle);
    t.RunFor(0.5);
    EXPECT_TRUE(hider.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

// The flags are read straight after each call, with no step between, so the state methods must set
// them on the animator themselves. Leaving Move must also clear its flag.
TEST_F(CharacterTest, HiderStateChangesSetTheirAnimationFlags) {
    Hider& hider = AddHider({0, 0, 0});
    hider.ToMoveState();
    EXPECT_EQ(hider.state, Hider::State::Move);
    EXPECT_TRUE(hider.animator->GetBool("move"));
    hider.ToIdleState();
    EXPECT_EQ(hider.state, Hider::State::Idle);
    EXPECT_FALSE(hider.animator->GetBool("move"));
    hider.ToWinState();
    EXPECT_EQ(hider.state, Hider::State::Win);
    EXPECT_TRUE(hider.animator->GetBool("win"));
}

TEST_F(CharacterTest, StartGameTakesTheRostersSeekerAndSharedHiderList) {
    Seeker& seeker = AddSeeker();
    Hider& hider = AddHider({0, 0, 0});
    int started = 0;
    hider.OnStartGame.Attach([&] { ++started; });
    hider.StartGame();
    seeker.StartGame();
    EXPECT_TRUE(hider.isPlaying);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(hider.seeker.get(), &seeker);
    // Both sides are handles to a list, so equality means the very same list and not a copy with
    // equal contents. Later changes to the roster thus reach every character that has started.
    EXPECT_EQ(hider.hiders, roster->hiders);
    EXPECT_EQ(seeker.hiders, roster->hiders);
    // The mask is static, shared by all seekers, and is read here after a seeker has started. It
    // must hold the bits of both layers.
    EXPECT_EQ(Seeker::wallBitmask, Layers::GetMask({"Wall", "Door"}));
}

TEST_F(CharacterTest, LayersMarkThePlayersAndTheComputersCharacters) {
    Hider& hider = AddHider({0, 0, 0});
    Seeker& seeker = AddSeeker();
    // "object layer/trigger layer"
    auto layers = [](Character& c, engine::physics::Collider& trigger) {
        // A character uses two layers, one on its own object and one on the object that carries
        // its trigger collider. Joining both names lets one comparison catch a change that reached
        // only one of them.
        return Layers::LayerToName(c.gameObject().layer()) + "/" + Layers::LayerToName(trigger.gameObject().layer());
    };
    EXPECT_EQ(layers(hider, *hider.mainCollider), "AI/AITrigger");
    hider.SetLayerAsPlayer();
    seeker.SetLayerAsPlayer();
    EXPECT_EQ(layers(hider, *hider.mainCollider), "Player/PlayerTrigger");
    EXPECT_EQ(layers(seeker, *seeker.mainCollider), "Player/PlayerTrigger");
    // Switching back must restore both layers, so a character can change sides more than once.
    hider.SetLayerAsAI();
    EXPECT_EQ(layers(hider, *hider.mainCollider), "AI/AITrigger");
    EXPECT_TRUE(hider.mainCollider->isTrigger);
    // The trigger's tag tells the kind of character and must survive the layer changes above.
    EXPECT_EQ(hider.mainCollider->gameObject().tag(), "Hider");
    EXPECT_EQ(seeker.mainCollider->gameObject().tag(), "Seeker");
}

TEST_F(CharacterTest, SetVisibleToSeekerMovesEveryBodyPartBetweenDefaultAndInvisible) {
    Hider& hider = AddHider({0, 0, 0});
    // `allOn` below returns true for an empty list, so without this check the test could pass with
    // no body part at all.
    ASSERT_FALSE(hider.seekerInvisibleObjects.empty());
    EXPECT_EQ(hider.seekerInvisibleObjects.front()->name(), "Body");
    auto allOn = [&](const char* layer) {
        for (auto& o : hider.seekerInvisibleObjects)
            if (o->layer() != Layers::NameToLayer(layer)) return false;
        return true;
    };
    EXPECT_TRUE(allOn("Default"));
    hider.SetVisibleToSeeker(false);
    EXPECT_TRUE(allOn("Invisible"));
    EXPECT_EQ(Layers::LayerToName(hider.gameObject().layer()), "AI");  // the character object stays
    hider.SetVisibleToSeeker(true);
    EXPECT_TRUE(allOn("Default"));
}

TEST_F(CharacterTest, TeleportMovesTheCharacterThenRaisesOnTeleport) {
    Hider& hider = AddHider({0, 0, 0});
    Vec3 seen{0.0f}, positionAtEvent{0.0f};
    // The handler reads the transform while the event is being raised. It sees (4, 0, 2) only if
    // the move comes first; raised too early, it would record the old position at the origin.
    hider.OnTeleport.Attach([&](const Vec3& p) {
        seen = p;
        positionAtEvent = hider.transform().position();
    });
    hider.Teleport({4, 0, 2});
    EXPECT_EQ(seen, Vec3(4, 0, 2));
    EXPECT_EQ(positionAtEvent, Vec3(4, 0, 2));
}

// Ground probe: one physics step per frame (frame time 0.02 s).
class GroundProbeTest : public CharacterTest {
protected:
    // Both boxes have their top face at y = 0, where the characters stand. Floor covers x from -2
    // to 2 and Water x from 8 to 12, so x = 30 has nothing below it.
    GroundProbeTest() {
        AddBox("Floor", {0, -0.5f, 0}, {4, 1, 4});
        AddBox("Water", {10, -0.5f, 0}, {4, 1, 4});
    }
};

TEST_F(GroundProbeTest, ProbesOnPhysicsSteps0_4_8) {
    Hider& hider = AddHider({10, 0, 0});  // starts over water, marked on land
    t.Step();  // components start; physics steps reach them from the next frame
    ASSERT_EQ(hider.fixedUpdateFrameCount, 0);
    ASSERT_TRUE(hider.isOnLand);
    t.Step();  // step 0 probes
    EXPECT_EQ(hider.fixedUpdateFrameCount, 1);
    EXPECT_FALSE(hider.isOnLand);
    EXPECT_FALSE(hider.animator->GetBool("ground"));

    // From here the floor is below, yet the flag must stay false until the next probe. That makes
    // a probe on step 1, 2 or 3 visible.
    hider.transform().SetPosition({0, 0, 0});  // onto the floor after step 0
    for (int step = 1; step <= 3; ++step) {
        t.Step();
        EXPECT_FALSE(hider.isOnLand) << "step " << step << " must not probe";
    }
    t.Step();  // step 4
    EXPECT_TRUE(hider.isOnLand);
    EXPECT_TRUE(hider.animator->GetBool("ground"));
    // The counter goes up on every physics step, probing or not: 1 after step 0, 4 after step 3, 5
    // after step 4. Steps 0 and 4 probe, one in every four.
    EXPECT_EQ(hider.fixedUpdateFrameCount, 5);
}

struct ProbeCase {
    const char* name;
    Vec3 position;
    // Where a probe should hit, this is the opposite of `onLand`, so the flag has to change. Where
    // it should miss, both are equal and the flag has to stay.
    bool startOnLand;
    bool onLand;
};

class GroundProbeCaseTest : public GroundProbeTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(GroundProbeCaseTest, BothKindsFindLandOrWaterBelowThem) {
    const ProbeCase& c = GetParam();
    Hider& hider = AddHider(c.position);
    Seeker& seeker = AddSeeker(c.position);
    hider.SetOnLand(c.startOnLand);
    seeker.SetOnLand(c.startOnLand);
    // The first step only starts the components; the second runs physics step 0, which is the one
    // that probes.
    t.Step();
    t.Step();
    EXPECT_EQ(hider.isOnLand, c.onLand);
    EXPECT_EQ(seeker.isOnLand, c.onLand);
    EXPECT_EQ(seeker.animator->GetBool("ground"), c.onLand);
}

// At y = 0.6 the floor is more than half a unit down: the probe misses and the flag stays false,
// where a hit would have made it true. At y = -0.4 the water's surface is 0.4 above the
// character's position and must still be found.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroundProbeCaseTest,
    ::testing::Values(ProbeCase{"WaterIsNotLand", {10, 0, 0}, true, false},
                      ProbeCase{"FloorIsLand", {0, 0, 0}, false, true},
                      ProbeCase{"NothingBelowKeepsLand", {30, 0, 0}, true, true},
                      ProbeCase{"NothingBelowKeepsWater", {30, 0, 0}, false, false},
                      ProbeCase{"GroundDeeperThanHalfAUnitIsNotFound", {0, 0.6f, 0}, false, false},
                      ProbeCase{"StandingHalfAUnitInWaterFindsIt", {10, -0.4f, 0}, true, false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(GroundProbeTest, AWallBelowCountsAsLand) {
    AddBox("Wall", {20, -0.5f, 0}, {2, 1, 2});
    Hider& hider = AddHider({20, 0, 0});
    // Starts as not on land, so the true at the end can only come from the probe hitting the
    // wall's top face.
    hider.SetOnLand(false);
    t.Step();
    t.Step();
    EXPECT_TRUE(hider.isOnLand);
}

}  // namespace
