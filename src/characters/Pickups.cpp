/*
 * Gives level objects their pickup behaviour and gives characters their cage, trails, footprints
 * and reward bursts. Level objects are handled by the Decorate functions, which are registered
 * with the level factory. Characters are handled by an installer that looks over the roster at the
 * end of each frame and dresses those it has not seen. Both paths work alike: child objects with
 * particles, meshes or sounds are made first, then a controller component is added and given
 * references to them. Effects that must wait for an event start stopped, inactive or disabled.
 */
#include "characters/Pickups.h"

#include <cmath>
#include <functional>
#include <map>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "characters/CageEffect.h"
#include "characters/CageGlow.h"
#include "characters/CharacterManager.h"
#include "characters/CoinController.h"
#include "characters/FootStepParticleController.h"
#include "characters/FootStepParticleControllerSeeker.h"
#include "characters/Hider.h"
#include "characters/ItemBooster.h"
#include "characters/MovingEffect.h"
#include "characters/PaintPuddle.h"
#include "characters/Seeker.h"
#include "characters/SpeedBoostEffect.h"
#include "characters/TeleportGate.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/fx.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "level/LevelTemplate.h"

using namespace engine;
namespace colors = engine::render::colors;
using engine::render::Color;

namespace {

// The parent is set before the position, so `local` is an offset from the parent.
SceneObject& Child(SceneObject& parent, const char* name, const Vec3& local = Vec3(0.0f)) {
    SceneObject& o = parent.world().CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    o.transform().SetLocalPosition(local);
    return o;
}

// The tweak runs last, so it can override both the preset and playOnAwake; a caller only has to
// name what differs from the preset.
fx::ParticleSystem& Particles(SceneObject& parent, const char* name, fx::ParticlePreset preset, const Vec3& local,
                              bool playOnAwake, const std::function<void(fx::ParticleSystem&)>& tweak = {}) {
    return Child(parent, name, local).AddComponentWith<fx::ParticleSystem>([&](fx::ParticleSystem& ps) {
        fx::ApplyPreset(ps, preset);
        ps.playOnAwake = playOnAwake;
        if (tweak) tweak(ps);
    });
}

// A steady trickle instead of the preset's one burst.
void Continuous(fx::ParticleSystem& ps, float rate) {
    // The bursts have to go as well, or the preset's burst would still fire on top of the steady
    // rate.
    ps.looping = true;
    ps.bursts.clear();
    ps.rateOverTime = rate;
}

// ---- level objects -----------------------------------------------------------------------

void DecorateCoin(SceneObject& coin, const CoinDef& def) {
    // The glitter starts by itself, while the burst is created stopped and handed to the
    // controller for the moment of collection.
    fx::ParticleSystem& glitter =
        Particles(coin, "Glitter", fx::ParticlePreset::Sparkle, {0, 0.55f, 0}, true, [](fx::ParticleSystem& ps) {
            Continuous(ps, 2.5f);
            ps.startSpeed = {0.2f, 0.5f};
            ps.startSize = {0.08f, 0.14f};
            ps.shapeRadius = 0.35f;
        });
    fx::ParticleSystem& burst = Particles(coin, "Burst", fx::ParticlePreset::CoinBurst, {0, 0.55f, 0}, false);
    audio::AudioSource& sound = audio::AudioSource::AddWithClip(coin, audio::clips::kCoin);
    // The pivot is optional: a coin without that child gets an empty reference.
    Transform* pivot = coin.transform().Find("Pivot");
    coin.AddComponentWith<CoinController>([&](CoinController& c) {
        c.value = def.value;
        c.collider = coin.GetComponent<physics::Collider>();
        c.pivot = pivot ? &pivot->gameObject() : nullptr;
        c.audioSourceCollected = sound;
        c.particleNormal = glitter;
        c.particleCollected = burst;
    });
}

void DecorateBoosterPickup(SceneObject& pickup, const BoosterPickupDef& def) {
    fx::ParticleSystem& pick = Particles(pickup, "PickEffect", fx::ParticlePreset::Sparkle, {0, 0.6f, 0}, false);
    Transform* visual = pickup.transform().Find("Visual");
    pickup.AddComponentWith<ItemBooster>([&](ItemBooster& b) {
        // The cast goes by number alone, so reordering or inserting values in one enum and not the
        // other would silently turn one booster into another.
        b.type = static_cast<ItemBooster::Type>(static_cast<int>(def.type));  // the numbers match
        b.particleSystemOnPick = pick;
        b.collider = pickup.GetComponent<physics::Collider>();
        b.visual = visual ? &visual->gameObject() : nullptr;
    });
}

// A gate may be reached first as the output of another one. If A and B lead to each other,
// decorating A already adds B's component, and decorating B then finds it and only fills in its
// output. Adding without looking would leave B with two.
TeleportGate& GateOf(SceneObject& o) {
    if (auto* g = o.GetComponent<TeleportGate>()) return *g;
    return o.AddComponent<TeleportGate>();
}

void DecorateTeleportGate(SceneObject& gate, SceneObject* output, const TeleportGateDef&) {
    TeleportGate& g = GateOf(gate);
    // With no output object the gate still gets its component, and its output is left as it was.
    if (output) g.output = GateOf(*output);
}

void DecoratePaintPuddle(SceneObject& puddle, const PaintPuddleDef& def) {
    puddle.AddComponentWith<PaintPuddle>([&](PaintPuddle& p) {
        p.renderer = puddle.GetComponent<render::MeshRenderer>();
        p.color = def.color;
    });
}

// ---- character effects -------------------------------------------------------------------

struct BodySize {
    // These defaults stand in when the collider gives no size.
    float radius = 0.35f;
    float height = 1.0f;
};

// The cast yields null both for an empty collider and for one of another shape, so either case
// falls back to the default size. The values are the capsule's own, without any scale of its
// transform.
BodySize SizeOf(const physics::Collider* collider) {
    BodySize size;
    if (auto* capsule = dynamic_cast<const physics::CapsuleCollider*>(collider)) {
        size.radius = capsule->radius;
        size.height = capsule->height;
    }
    return size;
}

// A ring about +Y: a small circle of radius `thickness` swept round at `radius`.
std::shared_ptr<render::Mesh> RingMesh(float radius, float thickness) {
    // Nine points for eight segments: the first, at -90 degrees, and the last, at 270 degrees,
    // coincide and close the circle. Point 0 is (radius, -thickness) and point 2 is (radius +
    // thickness, 0).
    std::vector<Vec2> profile;
    for (int i = 0; i <= 8; ++i) {
        float a = -glm::pi<float>() * 0.5f + glm::two_pi<float>() * static_cast<float>(i) / 8.0f;
        profile.push_back({radius + std::cos(a) * thickness, std::sin(a) * thickness});
    }
    return render::Mesh::Lathe(profile, 24);
}

// A bird cage round the body: bars from a base ring up into a domed top with a hanging
// ring, and a padlock on the front bar; one mesh (metal and brass in vertex colours), hidden
// until a catch. Under it a glow that CageGlow lights while a rescuer is near.
SceneObject& BuildCage(SceneObject& parent, const BodySize& body) {
    // The shapes and the material are made on the first call and shared by all cages, so changing
    // the material in place would change every cage.
    static const auto bar = render::Mesh::Cylinder(0.5f, 1.0f, 6);
    static const auto ring = RingMesh(1.0f, 0.06f);
    static const auto knob = render::Mesh::Sphere(0.5f, 10, 6);
    static const auto box = render::Mesh::Box();
    static const auto material = render::Material::Create("LitSmooth", colors::kWhite);
    const Color metal = render::colors::Hex(0x9fb3c8), dark = render::colors::Hex(0x5d6f86), brass = render::colors::Hex(0xffc23d);
    // The default body gives r = 0.53, h = 1.12 and dome = 0.2915, which puts the top of the dome
    // at 1.4115.
    const float r = body.radius + 0.18f, h = body.height + 0.12f, dome = r * 0.55f;
    std::vector<render::Mesh::Part> parts;
    auto add = [&](const std::shared_ptr<render::Mesh>& mesh, const Vec3& at, const Vec3& scale, const Color& color,
                   bool upright = false) {
        // The part is scaled first, then turned, then moved. For an upright ring the scale's y
        // therefore ends up as depth along Z: 0.6 on the 0.06 tube gives 0.036 to either side.
        Mat4 m = glm::translate(Mat4(1.0f), at);
        if (upright) m = glm::rotate(m, glm::half_pi<float>(), Vec3(1, 0, 0));
        parts.push_back({mesh, glm::scale(m, scale), color});
    };
    // A bar from one point to another (the unit cylinder's axis is +Y).
    auto barBetween = [&](const Vec3& from, const Vec3& to) {
        // The two points must differ, or normalizing the zero axis gives no direction.
        const Vec3 axis = to - from, y = glm::normalize(axis);
        // The helper direction must not run along the bar, or the cross product shrinks towards
        // zero. Z serves until the bar leans close to it; the front roof bar comes near the limit,
        // with |y.z| = 1 / sqrt(1 + 0.55 * 0.55), about 0.876.
        const Vec3 x = glm::normalize(glm::cross(y, std::fabs(y.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0)));
        const Vec3 z = glm::cross(x, y);
        const float thick = 0.045f;
        // The axis column keeps its full length, which stretches the unit cylinder to fit, and the
        // midpoint centres it. The front upright of a default body runs from (0, 0, 0.53) to (0,
        // 1.12, 0.53), so its axis column is (0, 1.12, 0) and its centre is (0, 0.56, 0.53).
        parts.push_back({bar, Mat4(Vec4(x * thick, 0), Vec4(axis, 0), Vec4(z * thick, 0), Vec4((from + to) * 0.5f, 1)), metal});
    };
    constexpr int kBars = 12;
    for (int i = 0; i < kBars; ++i) {
        // Bars stand 30 degrees apart. Bar 0 has sin 0 = 0 and cos 0 = 1, so it stands at +Z,
        // where the padlock is placed.
        const float a = glm::two_pi<float>() * static_cast<float>(i) / kBars;
        const Vec3 out(std::sin(a) * r, 0, std::cos(a) * r);
        barBetween(out, out + Vec3(0, h, 0));
        barBetween(out + Vec3(0, h, 0), Vec3(0, h + dome, 0));  // bent in over the top
    }
    // The ring mesh has radius 1, so x and z set the real radius, while y changes only the height
    // of the tube: 1.6 * 0.06 = 0.096 above and below the centre for this heavier base ring.
    add(ring, {0, 0.05f, 0}, {r, 1.6f, r}, dark);
    add(ring, {0, h, 0}, {r, 1.0f, r}, metal);
    add(ring, {0, h * 0.5f, 0}, {r, 0.8f, r}, metal);
    add(knob, {0, h + dome, 0}, Vec3(0.14f), dark);
    // The ring's centre is 0.14 above the knob's and its radius is 0.12, so its lower edge dips
    // into the knob, which reaches up 0.07, and looks attached.
    add(ring, {0, h + dome + 0.14f, 0}, {0.12f, 0.6f, 0.12f}, dark, true);
    // The padlock on the front: a brass body with a keyhole and its shackle.
    add(box, {0, h * 0.42f, r + 0.06f}, {0.2f, 0.17f, 0.08f}, brass);
    // The box's front face lies at r + 0.06 + 0.04 = r + 0.1, exactly the centre of this flattened
    // knob, so half of it stands out by 0.01.
    add(knob, {0, h * 0.42f + 0.01f, r + 0.1f}, {0.05f, 0.05f, 0.02f}, dark);
    // The box top is 0.085 above the box's centre and this ring's centre 0.1 above it, so the
    // lower arc is hidden inside the box and only the shackle's bow shows.
    add(ring, {0, h * 0.42f + 0.1f, r + 0.06f}, {0.07f, 0.6f, 0.07f}, metal, true);
    static std::map<std::pair<float, float>, std::shared_ptr<render::Mesh>> meshes;  // one per body size
    // The lookup inserts an empty entry for a new size, which the next line fills. Sizes match
    // only when both floats are exactly equal. The parts list is built on every call, but it is
    // combined only once per size.
    auto& mesh = meshes[{body.radius, body.height}];
    if (!mesh) mesh = render::Mesh::Combine(parts, "Cage");

    SceneObject& cage = Child(parent, "Cage");
    auto& renderer = cage.AddComponent<render::MeshRenderer>();
    renderer.mesh = mesh;
    renderer.sharedMaterials = {material};
    cage.SetActive(false);
    return cage;
}

// The glow on the floor of a cage, lit by CageGlow.
SceneObject& BuildCageGlow(SceneObject& parent, const BodySize& body) {
    static const auto disc = render::Mesh::Disc(0.5f, 28);
    static const auto material = render::Material::Create("UnlitAdditive", {0.45f, 1.0f, 0.55f, 0.8f});
    SceneObject& glow = Child(parent, "CageGlow", {0, 0.04f, 0});
    // The disc has radius 0.5, so doubling gives a glow of radius body.radius + 0.5. For the
    // default body that is 0.85, reaching 0.32 past the cage bars at 0.53.
    glow.transform().SetLocalScale(Vec3((body.radius + 0.5f) * 2.0f, 1.0f, (body.radius + 0.5f) * 2.0f));
    auto& renderer = glow.AddComponent<render::MeshRenderer>();
    renderer.mesh = disc;
    renderer.sharedMaterials = {material};
    glow.SetActive(false);
    return glow;
}

void AddHiderEffects(Hider& hider, SceneObject& effects, const BodySize& body) {
    SceneObject& cage = BuildCage(effects, body);
    SceneObject& glow = BuildCageGlow(effects, body);
    effects.AddComponentWith<CageGlow>([&](CageGlow& g) {
        g.hider = hider;
        g.cage = cage;
        g.glow = glow;
    });
    fx::ParticleSystem& smoke = Particles(effects, "CageSmoke", fx::ParticlePreset::SmokePuff, {0, 0.3f, 0}, false,
                                          [](fx::ParticleSystem& ps) { ps.shapeRadius = 0.5f; });
    fx::ParticleSystem& text = Particles(effects, "CageText", fx::ParticlePreset::Sparkle, {0, body.height + 0.45f, 0},
                                         true, [](fx::ParticleSystem& ps) {
                                             ps.bursts = {{0.0f, 5, 1, 0.01f}};
                                             ps.startSpeed = {0.3f, 0.6f};
                                             ps.startLifetime = {0.9f, 1.2f};
                                             ps.startColor = {1.0f, 1.0f, 1.0f, 1.0f};
                                             ps.gravityModifier = -0.05f;
                                         });
    // This system has playOnAwake set, unlike the smoke and the freed burst, so its object is
    // switched off to keep it from showing before a catch.
    text.gameObject().SetActive(false);
    fx::ParticleSystem& freed = Particles(effects, "CageFreed", fx::ParticlePreset::Sparkle, {0, 0.6f, 0}, false);
    // Both sources sit on the same object, where a lookup by type could not tell them apart, so
    // the returned references are what identifies each sound.
    audio::AudioSource& caughtSound = audio::AudioSource::AddWithClip(effects, audio::clips::kCatch);
    audio::AudioSource& rescuedSound = audio::AudioSource::AddWithClip(effects, audio::clips::kRescue);
    hider.cageEffect = effects.AddComponentWith<CageEffect>([&](CageEffect& c) {
        c.cageMeshObject = cage;
        c.particleSmoke = smoke;
        c.particleText = text;
        c.particleRecure = freed;
        c.audioSourceCaught = caughtSound;
        c.audioSourceRescued = rescuedSound;
    });

    fx::ParticleSystem& puff = Particles(effects, "MoveSmoke", fx::ParticlePreset::SmokePuff, {0, 0.1f, 0}, false);
    fx::ParticleSystem& wave = Particles(effects, "MoveWave", fx::ParticlePreset::Splash, {0, 0.1f, 0}, false);
    hider.movingEffect = effects.AddComponentWith<MovingEffect>([&](MovingEffect& m) {
        m.particleSmoke = puff;
        m.particleWave = wave;
    });
}

// Two feet under the posed body and two glowing trails that follow them during a boost.
void AddSpeedGlow(SceneObject& character, SceneObject& holder, const BodySize& body) {
    // The feet hang under the visual so that they move with the posed body; without a visual they
    // hang on the character itself. The trails are children of the character instead, and the
    // effect component gets both pairs.
    Transform* visualTransform = character.transform().Find("Visual");
    SceneObject& feetParent = visualTransform ? visualTransform->gameObject() : character;
    const float side = body.radius * 0.45f;
    SceneObject& footLeft = Child(feetParent, "FootLeft", {-side, 0.05f, 0});
    SceneObject& footRight = Child(feetParent, "FootRight", {side, 0.05f, 0});
    auto glow = [&](const char* name) -> SceneObject& {
        fx::ParticleSystem& ps =
            Particles(character, name, fx::ParticlePreset::Sparkle, {0, 0.05f, 0}, true, [](fx::ParticleSystem& p) {
                Continuous(p, 24.0f);
                p.startSpeed = {0.1f, 0.4f};
                p.startLifetime = {0.25f, 0.45f};
                p.startSize = {0.1f, 0.18f};
                p.startColor = {1.0f, 0.55f, 0.15f, 1.0f};
                p.startColor2 = {1.0f, 0.85f, 0.3f, 1.0f};
                p.shapeRadius = 0.08f;
            });
        // The trail is set to play on its own, so the inactive object is what keeps it dark until
        // a boost.
        ps.gameObject().SetActive(false);
        return ps.gameObject();
    };
    SceneObject& vfxLeft = glow("SpeedGlowLeft");
    SceneObject& vfxRight = glow("SpeedGlowRight");
    holder.AddComponentWith<SpeedBoostEffect>([&](SpeedBoostEffect& e) {
        e.footLeftTransform = footLeft;
        e.footRightTransform = footRight;
        e.vfxLeftTransform = vfxLeft;
        e.vfxRightTransform = vfxRight;
        e.SetEnabled(false);
    });
}

// Works for any controller with the two particle fields and SetEnabled. The controller is returned
// still disabled, so that the caller can fill in its hider or seeker, whose field differs between
// the two kinds.
template <class Controller>
Controller& AddFootprints(SceneObject& character) {
    fx::ParticleSystem& steps = Particles(character, "FootSteps", fx::ParticlePreset::Footprint, Vec3(0.0f), false);
    fx::ParticleSystem& splat =
        Particles(character, "FootSplat", fx::ParticlePreset::Splash, {0, 0.05f, 0}, false, [](fx::ParticleSystem& ps) {
            ps.bursts.clear();  // one splash per early footprint, emitted by the controller
            ps.startSpeed = {1.0f, 1.8f};
            ps.startSize = {0.05f, 0.1f};
        });
    steps.gameObject().SetActive(false);
    splat.gameObject().SetActive(false);
    return character.AddComponentWith<Controller>([&](Controller& c) {
        c.particleSystemFootStep = steps;
        c.particleSystemFootSplat = splat;
        c.SetEnabled(false);
    });
}

// The burst a reward plays (the seeker's catch, a hider's rescue), with its own sound on the
// same object; the character plays both.
fx::ParticleSystem& RewardBurst(SceneObject& parent, const char* name, float height, const char* clip,
                                const std::function<void(fx::ParticleSystem&)>& look) {
    // The seed is set after `look` has run, so no look can replace it by accident.
    fx::ParticleSystem& ps = Particles(parent, name, fx::ParticlePreset::Sparkle, {0, height, 0}, false,
                                       [&](fx::ParticleSystem& p) {
                                           look(p);
                                           p.randomSeed = 0xb0057;  // leaves the world's random stream alone
                                       });
    // The sound must be on the particle system's own object: Hider::CheckRescueHiders finds it
    // there with GetComponent, starting from the particle reference.
    audio::AudioSource::AddWithClip(ps.gameObject(), clip);
    return ps;
}

}  // namespace

// Registration takes no world and goes to the factory itself, unlike the installer, which belongs
// to one world.
void RegisterPickups() {
    LevelObjectFactory::RegisterCoin(DecorateCoin);
    LevelObjectFactory::RegisterBoosterPickup(DecorateBoosterPickup);
    LevelObjectFactory::RegisterTeleportGate(DecorateTeleportGate);
    LevelObjectFactory::RegisterPaintPuddle(DecoratePaintPuddle);
}

// Can be called repeatedly on the same character. The footstep controller serves as the mark of a
// dressed one, so a character that already carries such a controller gets none of the other
// effects either. A character that is neither Hider nor Seeker is left unchanged.
void AddCharacterEffects(Character& character) {
    SceneObject& root = character.gameObject();
    if (root.GetComponent<FootStepParticleControllerBase>()) return;  // dressed already
    if (auto* hider = dynamic_cast<Hider*>(&character)) {
        const BodySize body = SizeOf(hider->mainCollider.get());
        SceneObject& effects = Child(root, "Effects");
        AddHiderEffects(*hider, effects, body);
        AddSpeedGlow(root, effects, body);  // with the moving effect, where the booster looks
        // The capsule size is read once, when the effects are built, so a later change of the
        // collider does not resize them.
        AddFootprints<FootStepParticleController>(root).hider = *hider;
        // A rescue: green rings rising from the rescuer.
        hider->particleRewardRescue =
            RewardBurst(effects, "RewardRescue", 0.5f, audio::clips::kRewardRescue, [](fx::ParticleSystem& ps) {
                ps.bursts = {{0.0f, 10, 1, 0.01f}};
                ps.sprite = fx::ParticleSprite::Ring;
                ps.startColor = {0.35f, 1.0f, 0.55f, 1.0f};
                ps.startColor2 = {0.6f, 1.0f, 0.95f, 1.0f};
                ps.endColor = {1.0f, 1.0f, 1.0f, 0.0f};
                ps.startSize = {0.2f, 0.35f};
                ps.endSize = 1.8f;
                ps.startSpeed = {0.6f, 1.4f};
                ps.gravityModifier = -0.15f;
                ps.shape = fx::EmitShape::Hemisphere;
                ps.startAngularVelocity = {0.0f, 0.0f};
            });
    } else if (auto* seeker = dynamic_cast<Seeker*>(&character)) {
        const BodySize body = SizeOf(seeker->mainCollider.get());
        // The root is passed twice because a seeker has no separate "Effects" child: the boost
        // component and the trails share its own object as parent or holder.
        AddSpeedGlow(root, root, body);  // on the seeker's own object
        AddFootprints<FootStepParticleControllerSeeker>(root).seeker = *seeker;
        // A catch: a hot burst of stars thrown forward and out.
        seeker->particleRewardCatch =
            RewardBurst(root, "RewardCatch", body.height * 0.6f, audio::clips::kRewardCatch, [](fx::ParticleSystem& ps) {
                ps.bursts = {{0.0f, 22, 1, 0.01f}};
                ps.startColor = {1.0f, 0.35f, 0.2f, 1.0f};
                ps.startColor2 = {1.0f, 0.85f, 0.25f, 1.0f};
                ps.endColor = {1.0f, 0.5f, 0.2f, 0.0f};
                ps.startSize = {0.18f, 0.32f};
                ps.startSpeed = {3.0f, 5.0f};
                ps.startLifetime = {0.35f, 0.6f};
                ps.drag = 4.0f;
                ps.shapeRadius = 0.3f;
            });
    }
}

CharacterEffectsInstaller::CharacterEffectsInstaller(World& world) { world.Subscribe(FramePhase::EndOfFrame, *this); }

void CharacterEffectsInstaller::RunPhase(FramePhase, World& world) {
    // The roster is asked for only once it exists, so this pass can run in worlds and frames that
    // have none.
    if (!CharacterManager::IsInstanceExisting()) return;
    CharacterManager& roster = CharacterManager::Instance();
    // The roster is one for the program, while installers are per world; without this test an
    // installer would dress characters of another world.
    if (&roster.world() != &world) return;
    const auto& hiders = *roster.hiders;
    // Resizing keeps the slots that remain and adds empty ones, so only new entries look
    // undressed.
    if (dressed_.size() != hiders.size()) dressed_.resize(hiders.size());
    for (size_t i = 0; i < hiders.size(); ++i) {
        Hider* h = hiders[i].get();
        // Slots are compared by position. If the list changes from A, B to B, A, both slots differ
        // and both hiders are passed on again, but AddCharacterEffects returns at once for them
        // and the slots are brought up to date.
        if (!h || dressed_[i].get() == h) continue;
        AddCharacterEffects(*h);
        dressed_[i] = h;
    }
    // The seeker has no slot of its own, so this call is made every frame and relies on the early
    // return in AddCharacterEffects.
    if (Seeker* s = roster.seeker.get()) AddCharacterEffects(*s);
}

// The result of GetSystem is not needed: the call is there so that the world has its installer,
// whose constructor subscribes it to the end of the frame.
void InstallPickups(World& world) {
    RegisterPickups();
    world.GetSystem<CharacterEffectsInstaller>();
}
