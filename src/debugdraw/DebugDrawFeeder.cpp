#include "debugdraw/DebugDrawFeeder.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "control/HiderAIController.h"
#include "control/SeekerAIController.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DebugDraw.h"
#include "trace/TraceRecord.h"

using engine::Vec3;

namespace {

// Lifted off the floor, as the navigation lines are, so the catch lines read over them.
constexpr float kLift = 0.08f;
constexpr int kArcSegments = 24;

// "Idle 2.4s": a state with the seconds left in it.
std::string WithSeconds(const char* state, float seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%s %.1fs", state, seconds > 0.0f ? seconds : 0.0f);
    return text;
}

// The character's state; with its AI running, the seconds left in a timed state too.
std::string HiderLabel(const Hider& hider, const HiderAIController* ai) {
    const char* name = StateName(TraceRole::Hider, static_cast<uint8_t>(static_cast<Hider::State>(hider.state)));
    return ai && hider.state == Hider::State::Idle ? WithSeconds(name, ai->idleTime) : name;
}

std::string SeekerLabel(const Seeker& seeker, const SeekerAIController* ai) {
    const char* name = StateName(TraceRole::Seeker, static_cast<uint8_t>(seeker.state));
    if (!ai) return name;
    switch (seeker.state) {
        case Seeker::State::Look: return WithSeconds(name, ai->lookTime);
        case Seeker::State::Hear: return WithSeconds(name, ai->hearTime);
        case Seeker::State::Seek: return ai->isSeekingHearTarget ? std::string(name) + " heard" : name;
        default: return name;
    }
}

// The character's AI while it runs, else nullptr (before the match's start, or stopped).
template <class Controller>
const Controller* RunningAI(const Character& character) {
    const auto* ai = character.gameObject().GetComponent<Controller>();
    return ai && ai->isActiveAndEnabled() ? ai : nullptr;
}

}  // namespace

DebugDrawFeeder::DebugDrawFeeder(engine::World& world) : world_(world), draw_(world.GetSystem<engine::render::DebugDraw>()) {
    engine::input::Input::Of(world);  // created first: its keys are current when we read them
    world.Subscribe(engine::FramePhase::Animation, *this);
}

DebugDrawFeeder& DebugDrawFeeder::Install(engine::World& world, bool enabled) {
    DebugDrawFeeder& view = Of(world);
    view.draw_.enabled = enabled;
    return view;
}

void DebugDrawFeeder::RunPhase(engine::FramePhase phase, engine::World& world) {
    if (phase != engine::FramePhase::Animation) return;
    if (engine::input::Input::Of(world).GetKeyDown(engine::input::Key::F3)) draw_.enabled = !draw_.enabled;
    if (!draw_.enabled) {
        last_ = {};
        return;
    }
    Feed();
}

void DebugDrawFeeder::Feed() {
    last_ = {};
    if (!draw_.enabled) return;
    if (auto* physics = world_.FindSystem<engine::physics::PhysicsWorld>())
        last_.colliders = engine::physics::DrawColliders(*physics, draw_);
    if (auto* navigation = world_.FindSystem<engine::nav::NavigationSystem>()) {
        const size_t before = draw_.lines().size();
        navigation->DrawDebug(draw_);
        last_.navLines = static_cast<int>(draw_.lines().size() - before);
    }
    FeedCharacters(draw_);
}

void DebugDrawFeeder::FeedCharacters(engine::render::DebugDraw& draw) {
    // The roster of this world only; it is not created here (the second loop has none).
    if (!CharacterManager::IsInstanceExisting()) return;
    CharacterManager& roster = CharacterManager::Instance();
    if (&roster.world() != &world_) return;

    // Every character the player does not drive is labelled, also before its AI starts.
    for (const auto& ref : *roster.hiders) {
        const Hider* hider = ref.get();
        if (!hider || !hider->gameObject().activeInHierarchy() || hider->isPlayer) continue;
        draw.Text(hider->transform().position() + Vec3(0, kLabelHeight, 0), HiderLabel(*hider, RunningAI<HiderAIController>(*hider)),
                  kHiderLabelColor);
        ++last_.labels;
    }

    const Seeker* seeker = roster.seeker.get();
    if (!seeker || !seeker->gameObject().activeInHierarchy()) return;
    DrawCatchGeometry(draw, *seeker);
    if (seeker->isPlayer) return;
    const auto* ai = RunningAI<SeekerAIController>(*seeker);
    const Vec3 at = seeker->transform().position();
    draw.Text(at + Vec3(0, kLabelHeight, 0), SeekerLabel(*seeker, ai), kSeekerLabelColor);
    ++last_.labels;
    if (ai && (seeker->state == Seeker::State::Hear || ai->isSeekingHearTarget)) {
        draw.Line(at + Vec3(0, kLift, 0), ai->hearPosition + Vec3(0, kLift, 0), kHearColor);
        ++last_.hearLines;
    }
}

// The catch test's shape on the ground: the ring of catchDistance and the wedge within
// acos(kCatchFacingCosine) (about 45.6 degrees) of the facing, its arc bolder by a second
// ring just inside. A hider inside the wedge with no wall between is caught.
void DebugDrawFeeder::DrawCatchGeometry(engine::render::DebugDraw& draw, const Seeker& seeker) {
    const size_t before = draw.lines().size();
    const Vec3 center = seeker.transform().position() + Vec3(0, kLift, 0);
    const float range = seeker.catchDistance;
    Vec3 forward = seeker.transform().forward();
    forward.y = 0.0f;
    const float length = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    forward = length > 1e-5f ? forward / length : Vec3(0, 0, 1);
    const Vec3 right(forward.z, 0.0f, -forward.x);
    const float half = std::acos(Seeker::kCatchFacingCosine);
    auto onRing = [&](float angle, float radius) {
        return center + (forward * std::cos(angle) + right * std::sin(angle)) * radius;
    };
    // The whole ring, then the wedge's edges and its arc drawn twice over for weight.
    Vec3 prev = onRing(0.0f, range);
    for (int i = 1; i <= kArcSegments; ++i) {
        const Vec3 p = onRing(6.2831853f * static_cast<float>(i) / kArcSegments, range);
        draw.Line(prev, p, kCatchColor);
        prev = p;
    }
    draw.Line(center, onRing(-half, range), kCatchColor);
    draw.Line(center, onRing(half, range), kCatchColor);
    constexpr int kWedgeSegments = 8;
    for (float radius : {range * 0.97f, range * 0.94f}) {
        prev = onRing(-half, radius);
        for (int i = 1; i <= kWedgeSegments; ++i) {
            const Vec3 p = onRing(-half + 2.0f * half * static_cast<float>(i) / kWedgeSegments, radius);
            draw.Line(prev, p, kCatchColor);
            prev = p;
        }
    }
    last_.catchLines += static_cast<int>(draw.lines().size() - before);
}
