// Booster pickups, teleport gates, paint puddles with their footprints, and the effects worn
// by characters.
#include <cmath>

#include "characters/CageEffect.h"
#include "characters/MovingEffect.h"
#include "characters/SpeedBoostEffect.h"
#include "engine/audio/audio.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "pickups/FootStepParticleController.h"
#include "pickups/FootStepParticleControllerSeeker.h"
#include "pickups/ItemBooster.h"
#include "pickups/PaintPuddle.h"
#include "pickups/TeleportGate.h"
#include "look/GameClips.h"
#include "tests/boosters/PlayFixture.h"

using engine::Vec3;
using engine::Vec4;

// Unary plus promotes a channel to int, so a failed comparison prints numbers; a byte sent to the
// stream as it is would come out as a character.
void PrintTo(const Color32& c, std::ostream* os) { *os << "(" << +c.r << ", " << +c.g << ", " << +c.b << ", " << +c.a << ")"; }

namespace {

// ---- booster pickups -------------------------------------------------------------------------

struct PickupCase {
    const char* name;
    BoosterPickupType type;
    bool seeker;   // the character touching it
    bool player;
    bool taken;    // the pickup is gone and the booster runs
};

void PrintTo(const PickupCase& c, std::ostream* os) { *os << c.name; }

class BoosterPickupTest : public PlayTest, public ::testing::WithParamInterface<PickupCase> {
protected:
    // Whether the booster of that type is acting on the character.
    static bool Boosted(BoosterPickupType type, Character& c) {
        // The boosters leave their traces in different places: a count of running effects, a pair
        // of layers in the physics engine, or a multiplier on the character's controller. A type
        // outside these three reports false.
        switch (type) {
            // The count belongs to the shared instance and not to the character passed in, so the
            // answer can be trusted only while the test has a single character, as here.
            case BoosterPickupType::Invisible: return Invisibility::Instance().runningCount() > 0;
            case BoosterPickupType::IgnoreWall:
                return engine::physics::Physics::GetIgnoreLayerCollision(c.gameObject().layer(), LayerOf(LayerNames::Wall));
            case BoosterPickupType::SpeedUp: {
                if (auto* h = c.gameObject().GetComponent<HiderPlayerController>()) return h->speedMultiplier > 1.5f;
                if (auto* s = c.gameObject().GetComponent<SeekerPlayerControler>()) return s->speedMultiplier > 1.5f;
                return false;
            }
        }
        return false;
    }
};

// The character starts at x = -3 and the pickup sits at x = 3, so the move made by Place is the
// first contact. After it the pickup must be either untouched or wholly spent: picked, hidden,
// collider off and booster acting all follow c.taken.
TEST_P(BoosterPickupTest, OnlyThePlayersCharacterTakesAPickupMeantForIt) {
    const PickupCase& c = GetParam();
    LevelDef def;
    def.boosters = {{{3.0f, 0.0f, 0.0f}, c.type}};
    engine::SceneObject& level = AddLevel(def);
    // The casts give both arms of the conditional the same type; without them Seeker& and Hider&
    // have no common type to bind to.
    Character& character = c.seeker ? static_cast<Character&>(AddSeeker({-3, 0, 0}, c.player))
                                    : static_cast<Character&>(AddHider({-3, 0, 0}, c.player));
    auto& skin = c.seeker ? BodyOf(static_cast<Seeker&>(character)) : BodyOf(static_cast<Hider&>(character));
    // Read before the contact: a refused pickup must leave the very same material on the body.
    // When the booster is taken, the look is not compared.
    const auto look = skin.sharedMaterial();
    engine::SceneObject& pickupObject = Find(level, "Boosters");
    auto* pickup = pickupObject.GetComponent<ItemBooster>();
    ASSERT_NE(pickup, nullptr);
    ASSERT_EQ(static_cast<int>(pickup->type), static_cast<int>(c.type));
    t.Step();

    Place(character, pickupObject.transform().position());
    EXPECT_EQ(pickup->picked(), c.taken);
    EXPECT_EQ(pickup->visual->activeSelf(), !c.taken);
    EXPECT_EQ(pickup->collider->enabled(), !c.taken);
    EXPECT_EQ(Boosted(c.type, character), c.taken);
    if (!c.taken) {
        EXPECT_EQ(skin.sharedMaterial(), look);
    }
}

// Covers refusals next to grants: the player's seeker may not become invisible, and computer
// characters get neither speed nor wall passing. The names become part of the test names, so they
// must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoosterPickupTest,
    ::testing::Values(PickupCase{"InvisibilityForThePlayersHider", BoosterPickupType::Invisible, false, true, true},
                      PickupCase{"InvisibilityForThePlayersSeekerStays", BoosterPickupType::Invisible, true, true, false},
                      PickupCase{"SpeedForThePlayersHider", BoosterPickupType::SpeedUp, false, true, true},
                      PickupCase{"SpeedForThePlayersSeeker", BoosterPickupType::SpeedUp, true, true, true},
                      PickupCase{"WallPassingForThePlayersHider", BoosterPickupType::IgnoreWall, false, true, true},
                      PickupCase{"WallPassingForThePlayersSeeker", BoosterPickupType::IgnoreWall, true, true, true},
                      PickupCase{"SpeedIgnoresAComputerHider", BoosterPickupType::SpeedUp, false, false, false},
                      PickupCase{"WallPassingIgnoresAComputerSeeker", BoosterPickupType::IgnoreWall, true, false, false}),
    [](const auto& test) { return std::string(test.param.name); });

// ---- teleport gates --------------------------------------------------------------------------

class GateTest : public PlayTest {
protected:
    // Child 0 under "TeleportGates" is the entrance at x = -5 and child 1 the exit at x = 5; a and
    // b stay null until this has run.
    void Load(bool twoWay) {
        LevelDef def;
        def.teleports = {{{-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, twoWay}};
        engine::SceneObject& level = AddLevel(def);
        a = &Find(level, "TeleportGates", 0);
        b = &Find(level, "TeleportGates", 1);
        t.Step();
    }
    Vec3 At(engine::SceneObject* gate) const { return gate->transform().position(); }
    engine::SceneObject* a = nullptr;
    engine::SceneObject* b = nullptr;
};

TEST_F(GateTest, AGateDoesNotSendACharacterStraightBack) {
    Load(true);
    Hider& hider = AddHider({0, 0, -5});
    int teleports = 0;
    // Counting the jumps is needed because the position alone can mislead: one jump and three
    // jumps both end at b.
    hider.OnTeleport.Attach([&](const Vec3&) { ++teleports; });

    Place(hider, At(a));
    EXPECT_EQ(hider.transform().position(), At(b));
    t.RunFor(1.0);  // standing in the output gate
    EXPECT_EQ(hider.transform().position(), At(b));
    EXPECT_EQ(teleports, 1);

    Place(hider, At(b) + Vec3(0, 0, -3));  // out, and in again
    Place(hider, At(b));
    EXPECT_EQ(hider.transform().position(), At(a));
    EXPECT_EQ(teleports, 2);
}

// Tries b twice, once fresh and once after a real jump through a, since the exit must not send the
// character back in either state.
TEST_F(GateTest, AOneWayGateSendsOnlyFromItsEntrance) {
    Load(false);
    Seeker& seeker = AddSeeker({0, 0, -5});
    Place(seeker, At(b));
    t.RunFor(0.5);
    EXPECT_EQ(seeker.transform().position(), At(b));

    Place(seeker, At(a));
    EXPECT_EQ(seeker.transform().position(), At(b));
    Place(seeker, At(b) + Vec3(0, 0, -3));
    Place(seeker, At(b));
    EXPECT_EQ(seeker.transform().position(), At(b));
}

// ---- paint and footprints --------------------------------------------------------------------

struct ColorCase {
    const char* name;
    Vec4 color;
    float time;
    float stick;
    Color32 expected;
};

void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }

class FootprintColorTest : public ::testing::TestWithParam<ColorCase> {};

// With k = time / stick held to at most 1, the alpha byte is 255 * (1 - k^3), rounded. At 0.75 s
// of 3 s, k = 0.25 and k^3 = 1/64, and 255 * 63/64 = 251.02 gives 251. Red, green and blue do not
// fade with time.
TEST_P(FootprintColorTest, AlphaIsOneMinusKCubedInEightBitsRoundedHalfToEven) {
    const ColorCase& c = GetParam();
    EXPECT_EQ(FootStepParticleControllerBase::FootprintColor(c.color, c.time, c.stick), c.expected);
}

// The two rows on halves pin the rounding: 0.5, 2.5 and 127.5 go to the even neighbours 0, 2 and
// 128, where adding 0.5 and truncating would give 1 and 3 for the first two. The last row has a
// stick time of 0, for which time / stick has no value; the result must still be transparent.
INSTANTIATE_TEST_SUITE_P(
    Cases, FootprintColorTest,
    ::testing::Values(
        ColorCase{"FullColourAtFirst", {1, 0, 0, 1}, 0.0f, 3.0f, {255, 0, 0, 255}},
        ColorCase{"HalfwayKeepsSevenEighths", {1, 1, 1, 1}, 1.5f, 3.0f, {255, 255, 255, 223}},  // 223.125
        ColorCase{"AQuarterInKeeps63Of64", {1, 1, 1, 1}, 0.75f, 3.0f, {255, 255, 255, 251}},    // 251.02
        ColorCase{"TransparentAtStickDuration", {1, 1, 1, 1}, 3.0f, 3.0f, {255, 255, 255, 0}},
        ColorCase{"TransparentAfterIt", {1, 1, 1, 1}, 7.0f, 3.0f, {255, 255, 255, 0}},
        ColorCase{"HalvesRoundToEven", {0.5f / 255, 2.5f / 255, 0.5f, 1}, 0.0f, 3.0f, {0, 2, 128, 255}},
        ColorCase{"OddHalvesRoundUp", {1.5f / 255, 3.5f / 255, 1, 1}, 0.0f, 3.0f, {2, 4, 255, 255}},
        ColorCase{"ChannelsClamp", {-0.5f, 2.0f, 1, 1}, 0.0f, 3.0f, {0, 255, 255, 255}},
        ColorCase{"NoStickTimeIsTransparentAtOnce", {1, 1, 1, 1}, 0.0f, 0.0f, {255, 255, 255, 0}}),
    [](const auto& test) { return std::string(test.param.name); });

class FootprintTest : public PlayTest {
protected:
    // A puddle at the origin (radius 1) and water from x = 6 on.
    void Load() {
        LevelDef def;
        def.puddles = {{{0.0f, 0.0f, 0.0f}, 1.0f, paint}};
        // Centre 8 less half the width of 4 puts the near edge at x = 6.
        def.water = {{{8.0f, 0.0f, 0.0f}, {4.0f, 8.0f}, 0.0f}};
        engine::SceneObject& level = AddLevel(def);
        puddle = Find(level, "PaintPuddles").GetComponent<PaintPuddle>();
        hider = &AddHider({-5, 0, 0});
        steps = hider->gameObject().GetComponent<FootStepParticleController>();
        t.RunFor(0.2);  // the ground probe has looked
    }
    // Counts living particles, not prints ever made: the number falls when a lifetime ends.
    int prints() const { return steps->particleSystemFootStep->particleCount(); }
    // Newest print, taken from the end of the list; there must be at least one, since back() on an
    // empty list is undefined.
    const engine::fx::Particle& lastPrint() const { return steps->particleSystemFootStep->particles().back(); }
    Color32 lastColor() const { return Color32::From(lastPrint().startColor); }
    // Walks along +X in steps of `step` units, one per frame.
    void Walk(int frames, float step = 1.0f) {
        for (int i = 0; i < frames; ++i) {
            hider->transform().SetPosition(hider->transform().position() + Vec3(step, 0, 0));
            t.Step();
        }
    }

    // Red and green fall on halves when scaled to bytes, 127.5 and 2.5, so a print coloured 128, 2
    // also shows the rounding to even.
    Vec4 paint{0.5f, 2.5f / 255, 1.0f, 1.0f};
    PaintPuddle* puddle = nullptr;
    Hider* hider = nullptr;
    FootStepParticleController* steps = nullptr;
};

TEST_F(FootprintTest, LeavingPaintLeavesFadingFootprintsEveryFewSteps) {
    Load();
    ASSERT_NE(steps, nullptr);
    EXPECT_FALSE(steps->enabled());
    engine::render::MaterialPropertyBlock block;
    puddle->renderer->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor("_Color"), paint);

    Place(*hider, {0, 0, 0});  // in the paint: nothing yet
    EXPECT_FALSE(steps->canSpawn);
    Place(*hider, {2.5f, 0, 0});  // out, then on along +X
    ASSERT_TRUE(steps->enabled());
    ASSERT_TRUE(steps->canSpawn);
    // The run lasts the puddle's stick time, then its fade time, and a quarter second on top, all
    // taken over when the hider leaves the paint.
    EXPECT_EQ(steps->totalDuration, puddle->stickDuration + puddle->fadeDuration + 0.25f);
    EXPECT_EQ(prints(), 0);

    Walk(1, 0.5f);  // not yet 0.8 units
    EXPECT_EQ(prints(), 0);
    // The second half unit brings the distance to 1.0, past the 0.8 needed for a print. The new
    // heading shows up in that print, whose z angle is 360 - 30 = 330, while x = 90 lays it flat
    // on the ground.
    hider->transform().SetRotation(engine::math::FromHeading(30.0f));
    Walk(1, 0.5f);
    ASSERT_EQ(prints(), 1);
    EXPECT_EQ(lastColor(), (Color32{128, 2, 255, 255}));
    EXPECT_FLOAT_EQ(lastPrint().startLifetime, puddle->fadeDuration);
    EXPECT_NEAR(lastPrint().rotation3D.x, 90.0f, 1e-3f);
    EXPECT_NEAR(lastPrint().rotation3D.z, 330.0f, 1e-3f);
    EXPECT_EQ(steps->particleSystemFootSplat->particleCount(), 1);

    // Standing still until 1.5 s after leaving: the timer runs on, no prints.
    for (long i = std::lround((1.5f - steps->time) / t.frameTime); i > 0; --i) t.Step();
    // Prints depend on distance and fading on time: waiting brings no print, yet the next one is
    // paler.
    EXPECT_EQ(prints(), 1);
    Walk(1);
    EXPECT_EQ(prints(), 2);
    EXPECT_EQ(lastColor().a, 223);  // k = 0.5
    t.RunFor(0.8);  // any splash so far is over
    Walk(1);
    EXPECT_EQ(prints(), 3);
    EXPECT_EQ(steps->particleSystemFootSplat->particleCount(), 0);  // none once k is past 0.5
}

TEST_F(FootprintTest, FootprintsStopAfterStickPlusFadePlusAQuarterSecond) {
    Load();
    // Show is called directly, with times that do not depend on the puddle: 1 + 2 + 0.25 = 3.25 s
    // in all. At 3.2 s the controller still runs, and the 0.1 s after the step carries it past the
    // end.
    steps->Show(paint, 1.0f, 2.0f);
    t.RunFor(3.2);
    EXPECT_TRUE(steps->enabled());
    // One unit is enough for a print, as 0.8 is needed. k has long stopped at 1, so the alpha is
    // 255 * (1 - 1) = 0.
    Walk(1);
    EXPECT_EQ(lastColor().a, 0);  // still placed, transparent
    t.RunFor(0.1);
    EXPECT_FALSE(steps->enabled());
    EXPECT_FALSE(steps->particleSystemFootStep->gameObject().activeSelf());
    EXPECT_FALSE(steps->particleSystemFootSplat->gameObject().activeSelf());
}

TEST_F(FootprintTest, SteppingFromPaintIntoWaterEndsTheFootprintsAtOnce) {
    Load();
    Place(*hider, {0, 0, 0});
    Place(*hider, {3, 0, 0});
    ASSERT_TRUE(steps->enabled());
    Walk(3);  // x = 6: water
    t.RunFor(0.1);
    EXPECT_FALSE(hider->isOnLand);
    EXPECT_FALSE(steps->enabled());
    EXPECT_FALSE(steps->particleSystemFootStep->gameObject().activeSelf());
    // The timer is still early in its run, so it was the water and not the elapsed time that ended
    // the prints.
    EXPECT_LT(steps->time, 1.0f);
}

// A seeker has a controller type of its own, so the hider's tests say nothing about it. Its path
// through the puddle must also leave the hider's controller off.
TEST_F(FootprintTest, TheSeekerLeavesFootprintsToo) {
    Load();
    Seeker& seeker = AddSeeker({-5, 0, 2});
    auto* seekerSteps = seeker.gameObject().GetComponent<FootStepParticleControllerSeeker>();
    ASSERT_NE(seekerSteps, nullptr);
    Place(seeker, {0, 0, 0});
    Place(seeker, {-2.5f, 0, 0});
    EXPECT_TRUE(seekerSteps->enabled());
    EXPECT_EQ(seekerSteps->color, paint);
    EXPECT_FALSE(steps->enabled());  // the hider never stepped in
}

// ---- character effects -----------------------------------------------------------------------

TEST_F(PlayTest, AHiderFreedWithinThreeSecondsNeverGetsTheDelayedTextEffect) {
    Hider& hider = AddHider(Vec3(0.0f));
    CageEffect& cage = *hider.cageEffect;
    hider.GetCaught();
    EXPECT_TRUE(cage.cageMeshObject->activeSelf());
    EXPECT_TRUE(cage.particleText->gameObject().activeSelf());
    EXPECT_TRUE(cage.particleSmoke->isPlaying());
    t.RunFor(1.0);
    hider.GetReleased(hider);
    EXPECT_FALSE(cage.cageMeshObject->activeSelf());
    EXPECT_TRUE(cage.particleRecure->isPlaying());

    cage.particleText->playOnAwake = false;  // shown again by hand: only the delayed play could start it
    cage.particleText->gameObject().SetActive(true);
    // 1.0 + 2.5 = 3.5 s since the catch, beyond the moment at 3 s when the text would have played
    // again had the release not called it off.
    t.RunFor(2.5);
    EXPECT_FALSE(cage.particleText->isPlaying());
    auto& audio = engine::audio::AudioSystem::Of(t.world);
    EXPECT_EQ(audio.PlayCount(look::clips::kCatch), 1);
    EXPECT_EQ(audio.PlayCount(look::clips::kRescue), 1);
}

TEST_F(PlayTest, ACaughtHidersTextEffectPlaysAgainThreeSecondsLater) {
    Hider& hider = AddHider(Vec3(0.0f));
    CageEffect& cage = *hider.cageEffect;
    hider.GetCaught();
    // The checks come at 2.0 s and at 2.0 + 1.1 = 3.1 s, on either side of the replay at 3 s.
    t.RunFor(2.0);
    EXPECT_FALSE(cage.particleText->isPlaying());  // the first play on showing is over
    t.RunFor(1.1);
    EXPECT_TRUE(cage.particleText->isPlaying());
}

TEST_F(PlayTest, AHiderStartingToRunPuffsOnLandAndSplashesInWater) {
    for (bool onLand : {true, false}) {
        Hider& hider = AddHider(Vec3(0.0f));
        // Set by hand, and no frame runs between this and the checks, so the ground probe has no
        // chance to overwrite it.
        hider.isOnLand = onLand;
        hider.ToMoveState();
        EXPECT_EQ(hider.movingEffect->particleSmoke->isPlaying(), onLand);
        EXPECT_EQ(hider.movingEffect->particleWave->isPlaying(), !onLand);
    }
}

TEST_F(PlayTest, TheSpeedGlowFollowsTheFeetAndSurvivesItsEffectObjects) {
    Seeker& seeker = AddSeeker(Vec3(0.0f));
    auto& glow = *seeker.gameObject().GetComponent<SpeedBoostEffect>();
    EXPECT_FALSE(glow.vfxLeftTransform->activeSelf());
    glow.SetEnabled(true);
    // Moved after the glow is switched on, so effects placed at the feet just once would stay
    // behind.
    seeker.transform().SetPosition({2, 0, 3});
    t.Step();
    t.Step();
    EXPECT_TRUE(glow.vfxRightTransform->activeSelf());
    EXPECT_EQ(glow.vfxLeftTransform->transform().position(), glow.footLeftTransform->transform().position());
    EXPECT_EQ(glow.vfxRightTransform->transform().position(), glow.footRightTransform->transform().position());

    // Destroyed while the glow is on, so the next frame and the later switching off both have to
    // cope with references to objects that are gone; such a reference then tests false.
    t.world.Destroy(*glow.vfxLeftTransform);
    t.world.Destroy(*glow.vfxRightTransform);
    t.Step();
    glow.SetEnabled(false);  // nothing left to hide
    t.Step();
    EXPECT_FALSE(glow.vfxLeftTransform);
}

// The roster dresses what it makes through the spawn hook InstallPickups sets: spawns and
// skin swaps carry their effects from the moment they exist, once each; characters made
// outside the roster, or once the hook is removed, stay bare.
TEST_F(PlayTest, CharactersTheRosterMakesAreDressedAsTheyAreBuilt) {
    // Has to come before Spawn: the hook dresses a character as it is built and does nothing for
    // those already there.
    InstallPickups(t.world);
    roster->Spawn("hider_1", "seeker_rainbow_blue");
    ASSERT_EQ(roster->hiders->size(), static_cast<size_t>(CharacterManager::kHiderCount));
    for (const auto& ref : *roster->hiders) {
        EXPECT_TRUE(ref->cageEffect);
        EXPECT_TRUE(ref->movingEffect);
        EXPECT_EQ(ref->gameObject().GetComponents<FootStepParticleController>().size(), 1u);
    }
    ASSERT_TRUE(roster->seeker);
    EXPECT_EQ(roster->seeker->gameObject().GetComponents<FootStepParticleControllerSeeker>().size(), 1u);

    roster->ReplaceHider(0, roster->GetHiderTemplate("hider_1"));
    roster->ReplaceSeeker(roster->GetSeekerTemplate("seeker_rainbow_blue"));
    // Fetched from the roster after the swap, since the list now refers to a new object.
    Hider& swapped = *(*roster->hiders)[0];
    EXPECT_TRUE(swapped.cageEffect);
    EXPECT_EQ(roster->seeker->gameObject().GetComponents<FootStepParticleControllerSeeker>().size(), 1u);
    t.Step();
    t.Step();
    EXPECT_EQ(swapped.gameObject().GetComponents<FootStepParticleController>().size(), 1u);  // not again

    // Built straight from the template, past Spawn and ReplaceHider, so the hook is not called;
    // being put on the roster's list does not change that.
    Hider& outside = *roster->hiderTemplates[0].Instantiate(t.world).GetComponent<Hider>();
    roster->hiders->push_back(outside);
    t.Step();
    EXPECT_FALSE(outside.cageEffect);  // nobody polls the roster

    CharacterManager::SetSpawnHook(t.world, {});  // an empty hook removes it
    roster->ReplaceHider(1, roster->GetHiderTemplate("hider_1"));
    // Hider 1 had its effect from Spawn, so a bare one proves that this replacement was made
    // without the hook.
    EXPECT_FALSE((*roster->hiders)[1]->cageEffect);
}

}  // namespace
