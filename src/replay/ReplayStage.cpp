/*
 * Plays a recorded stretch of a match with the live characters by lending them recorded poses for
 * part of each frame. Enter saves what it will change, pauses game time, sets up camera, fog, cone
 * and rings, and subscribes to two frame phases. RunPhase then calls Pose after the animation and
 * Unpose at the end of the frame, both working on actors_, which ties a character to its recorded
 * id and saved state. Leave undoes the setup and must run before the stage is destroyed.
 */
#include "replay/ReplayStage.h"

#include <algorithm>
#include <cmath>

#include "characters/CageEffect.h"
#include "characters/CameraFollowPlayer.h"
#include "characters/CharacterManager.h"
#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "core/GameLayers.h"
#include "engine/anim/Animator.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/GameFlow.h"
#include "replay/ReplayBuffer.h"
#include "sight/RadarVisualizer.h"
#include "sight/SightReveal.h"

using namespace engine;

namespace {

// The raised camera: pitch below the horizon and the margin kept around what it frames.
constexpr float kCameraPitch = 70.0f;
constexpr float kFrameMargin = 2.0f;
constexpr float kMinDistance = 11.0f;
// The playing camera's distance, which the scene's fog is set for.
constexpr float kPlayDistance = 20.0f;
// The aim point sits this far beyond the framed centre, so the scene clears the caption.
constexpr float kAimBeyond = 1.5f;
constexpr float kMaxDistance = 60.0f;
// Recorded speed above which a character shows its run.
constexpr float kMovingSpeed = 0.6f;
// Animators run on unscaled time here, so this slows them to suit positions played at
// ReplayView::kPlaybackSpeed; change the two together.
constexpr float kPlaybackAnimSpeed = 0.5f;

anim::Animator* AnimatorOf(Character& c) {
    if (auto* h = dynamic_cast<Hider*>(&c)) return h->animator.get();
    if (auto* s = dynamic_cast<Seeker*>(&c)) return s->animator.get();
    return nullptr;
}

SceneObject* CageOf(Character& c) {
    auto* h = dynamic_cast<Hider*>(&c);
    CageEffect* cage = h ? h->cageEffect.get() : nullptr;
    return cage ? cage->cageMeshObject.get() : nullptr;
}

}  // namespace

// Builds a flat band 0.12 wide whose outer edge is at the radius, and returns it hidden. It needs
// world_, which Enter sets first.
SceneObject& ReplayStage::Ring(const char* name, const render::Color& color, float radius) {
    SceneObject& o = world_->CreateObject(name);
    constexpr int kSegments = 40;
    std::vector<Vec3> v;
    std::vector<uint32_t> idx;
    // Runs to kSegments inclusive, so the 41st pair lies on the first and closes the circle
    // without wrapping indices. The quad at i = 0 is 0,1,2 and 1,3,2.
    for (int i = 0; i <= kSegments; ++i) {
        const float a = engine::math::kTwoPi * static_cast<float>(i) / kSegments;
        const Vec3 dir(std::sin(a), 0.0f, std::cos(a));
        v.push_back(dir * (radius - 0.12f));
        v.push_back(dir * radius);
        if (i < kSegments) {
            const uint32_t b = static_cast<uint32_t>(i * 2);
            idx.insert(idx.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
        }
    }
    auto mesh = std::make_shared<render::Mesh>();
    mesh->SetVertices(v);
    mesh->SetIndices(idx);
    auto& r = o.AddComponent<render::MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterials = {render::Material::Create("UnlitTransparent", color)};
    o.SetActive(false);
    return o;
}

// With no character manager or an empty ring it returns with world_ still null, which the caller
// sees through active(). The ring is kept by pointer and read during playback, so it must outlive
// the replay.
void ReplayStage::Enter(GameFlow& flow, const ReplayBuffer& ring, float start, float end, GameMode mode) {
    // Must come before anything is saved, or a second Enter would save the replay's own stopped
    // clock, raised camera and shifted fog as the match's.
    Leave();
    if (!flow.characterManager || ring.empty()) return;
    world_ = &flow.world();
    flow_ = &flow;
    ring_ = &ring;
    start_ = start;
    end_ = end;
    time_ = start;
    mode_ = mode;
    World& world = flow.world();

    // The characters, by the ids of the recording.
    actors_.clear();
    playerId_ = -1;
    auto add = [&](Character* c, int8_t id) {
        if (!c) return;
        Actor a;
        a.character = c;
        a.id = id;
        if (anim::Animator* an = AnimatorOf(*c)) {
            a.animSpeed = an->speed;
            a.animUnscaled = an->unscaledTime;
            a.animMove = an->GetBool("move");
            a.animWin = an->GetBool("win");
            a.animState = an->GetCurrentAnimatorStateInfo(0).fullPathHash;
            // Game time stops below, and an animator on scaled time would freeze with it.
            an->unscaledTime = true;
            an->SetBool("win", false);
        }
        if (SceneObject* cage = CageOf(*c)) a.cageShown = cage->activeSelf();
        if (c->isPlayer) playerId_ = id;
        actors_.push_back(a);
    };
    const auto& hiders = *flow.characterManager->hiders;
    // A hider's id is its place in the list; the bound keeps a long list from running into the
    // seeker's id.
    for (size_t i = 0; i < hiders.size() && i < static_cast<size_t>(kTraceSeekerId); ++i)
        add(hiders[i].get(), static_cast<int8_t>(i));
    add(flow.characterManager->seeker.get(), kTraceSeekerId);

    savedTimeScale_ = world.time().timeScale;
    world.time().timeScale = 0.0f;

    const render::RenderSettings& look = render::RenderSystem::Of(world).settings;
    savedFogStart_ = look.fogStartDistance;
    savedFogEnd_ = look.fogEndDistance;
    if (render::Camera* cam = flow.gameCamera.get()) {
        savedCameraPosition_ = cam->transform().position();
        savedCameraRotation_ = cam->transform().rotation();
        savedCullingMask_ = cam->cullingMask;
        // Hiders hidden from the player's seeker are shown: the replay tells where they were.
        cam->cullingMask |= physics::Layers::Bit(physics::Layers::NameToLayer(LayerNames::Invisible));
    }
    if (CameraFollowPlayer* follow = flow.cameraFollow()) {
        // Switched off so it cannot move the camera away from the pose AimCamera sets; it may have
        // been off already, hence the flag.
        followWasEnabled_ = follow->enabled();
        follow->SetEnabled(false);
    }
    if (RadarVisualizer* radar = flow.radarForward.get()) {
        radarWasActive_ = radar->gameObject().activeSelf();
        if (Seeker* s = flow.characterManager->seeker.get()) radar->SetTarget(s->transform());
        radar->gameObject().SetActive(true);
        // The cone draws hidden hiders only inside itself and keeps their layer off the
        // camera; the replay shows them everywhere.
        if (auto* reveal = radar->gameObject().GetComponent<SightReveal>()) {
            revealWasEnabled_ = reveal->enabled();
            reveal->SetEnabled(false);
        }
    }

    if (!trail_) {
        SceneObject& t = world.CreateObject("ReplayTrail");
        trailMesh_ = std::make_shared<render::Mesh>();
        auto& r = t.AddComponent<render::MeshRenderer>();
        r.mesh = trailMesh_;
        r.sharedMaterials = {render::Material::Create("UnlitTransparent", render::colors::kWhite)};
        trail_ = &t;
        catchRing_ = &Ring("ReplayCatchRing", render::colors::Hex(0xff3b4e, 0.95f), 1.1f);
        for (int i = 0; i < kTraceSeekerId; ++i) hiderRings_.emplace_back(&Ring("ReplayHiderRing", render::colors::Hex(0x3ec7ff, 0.9f), 0.8f));
    }
    trail_->SetActive(true);
    // Where the hiders that were not found stood at the end (Seek).
    for (int i = 0; i < kTraceSeekerId; ++i) {
        SceneObject* ringObject = hiderRings_[static_cast<size_t>(i)].get();
        ReplayPose p;
        // Tested left to right, so p.state is read after PoseAt has filled p. In Hide mode this is
        // false for each id.
        const bool free = mode == GameMode::Seek && ring.PoseAt(static_cast<int8_t>(i), end, p) &&
                          p.state != static_cast<uint8_t>(Hider::State::Caught);
        if (!ringObject) continue;
        ringObject->SetActive(free);
        if (free) ringObject->transform().SetPosition(p.position + Vec3(0.0f, 0.04f, 0.0f));
    }

    AimCamera();
    world.Subscribe(FramePhase::Animation, *this);
    // Without this half of the pair the recorded poses would stay on, and the next Pose would save
    // them as the characters' own.
    world.Subscribe(FramePhase::EndOfFrame, *this);
}

// Fits a box around recorded positions and backs off until it fits both ways. With a 50 degree
// view and 0.5625 aspect, a box 10 wide and 12 deep gives across 7 and depth 7.5; divided by the
// tangents 0.262 and 0.466 that asks for 26.7 and 16.1, and the larger wins. It runs once per
// Enter, so the view holds still.
void ReplayStage::AimCamera() {
    render::Camera* cam = flow_->gameCamera.get();
    if (!cam) return;
    // Frame the player and the seeker over the whole stretch (and, in Seek, the hiders that
    // were not found at its end).
    Vec3 lo(1e9f), hi(-1e9f);
    auto include = [&](const Vec3& p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    };
    for (int i = 0; i < ring_->size(); ++i) {
        const ReplayFrame& f = (*ring_)[i];
        if (f.time < start_ - 1e-4f || f.time > end_ + 1e-4f) continue;
        for (int k = 0; k < f.count; ++k) {
            const CharacterSample& s = f.samples[static_cast<size_t>(k)];
            const bool free = s.state != static_cast<uint8_t>(Hider::State::Caught);
            const bool framed = s.id == kTraceSeekerId || s.player ||
                                (mode_ == GameMode::Seek && free && std::abs(f.time - end_) < 1e-4f);
            if (framed) include(s.position);
        }
    }
    // With nothing included lo stays above hi, and camera and fog keep their values.
    if (lo.x > hi.x) return;
    const Vec3 centre = (lo + hi) * 0.5f;
    const float pitch = glm::radians(kCameraPitch);
    // Across the screen the x extent must fit the horizontal view; up the screen the z
    // extent, foreshortened by the pitch, the vertical one.
    const float vHalf = glm::radians(cam->fieldOfView * 0.5f);
    // Aspect scales the tangent, not the angle. Its floor of 0.1 keeps the divisor below from
    // reaching zero.
    const float hHalf = std::atan(std::tan(vHalf) * std::max(0.1f, cam->aspect()));
    const float across = 0.5f * (hi.x - lo.x) + kFrameMargin;
    const float depth = (0.5f * (hi.z - lo.z) + kFrameMargin) * std::sin(pitch);
    const float distance =
        std::clamp(std::max(across / std::tan(hHalf), depth / std::tan(vHalf)), kMinDistance, kMaxDistance);
    const Vec3 aim = centre + Vec3(0.0f, 0.0f, kAimBeyond);
    const Vec3 eye = aim + Vec3(0.0f, std::sin(pitch), -std::cos(pitch)) * distance;
    cam->transform().SetPosition(eye);
    cam->transform().LookAt(aim);
    // The fog keeps its look at the new distance.
    render::RenderSettings& look = render::RenderSystem::Of(*world_).settings;
    // Worked from the saved values, so shifts cannot add up. At distance 26.7 both limits move out
    // by 6.7, a start of 26 to 32.7.
    look.fogStartDistance = savedFogStart_ + (distance - kPlayDistance);
    look.fogEndDistance = savedFogEnd_ + (distance - kPlayDistance);
}

void ReplayStage::RunPhase(FramePhase phase, World&) {
    if (!flow_) return;  // the owner leaves at its next frame
    if (phase == FramePhase::Animation) Pose();
    else if (phase == FramePhase::EndOfFrame) Unpose();
}

void ReplayStage::Pose() {
    for (Actor& a : actors_) {
        Character* c = a.character.get();
        ReplayPose p;
        // Without a pose for this time the character stays where the match has it and posed stays
        // false.
        if (!c || !ring_->PoseAt(a.id, time_, p)) continue;
        a.savedPosition = c->transform().localPosition();
        a.savedRotation = c->transform().localRotation();
        a.posed = true;
        c->transform().SetLocalPosition(p.position);
        c->transform().SetLocalRotation(math::FromHeading(p.heading));
        const bool caught = p.role == TraceRole::Hider && p.state == static_cast<uint8_t>(Hider::State::Caught);
        if (anim::Animator* an = AnimatorOf(*c)) {
            an->speed = kPlaybackAnimSpeed;
            // Strictly above: 0.6 stands, 0.7 runs, and a caught hider stands at any speed.
            an->SetBool("move", !caught && p.speed > kMovingSpeed);
            // Fades start on a change alone; started every frame they would keep restarting. From
            // 255, nothing shown yet, a free hider fades to Idle. A rewind from Caught to free
            // does the same, while a change between two free states starts no fade.
            if (p.state != a.shownState && p.role == TraceRole::Hider) {
                const bool wasCaught = a.shownState == static_cast<uint8_t>(Hider::State::Caught);
                if (caught) an->CrossFade("Caught", 0.25f, 0);
                else if (wasCaught || a.shownState == 255) an->CrossFade("Idle", 0.25f, 0);
            }
        }
        a.shownState = p.state;
        if (SceneObject* cage = CageOf(*c)) cage->SetActive(caught);
    }
    if (RadarVisualizer* radar = flow_->radarForward.get()) radar->Update();  // onto the posed seeker
    BuildTrail();
    // The catch: a ring at the player's feet from the moment it happens (Hide).
    if (SceneObject* ring = catchRing_.get()) {
        ReplayPose p;
        // The slack allows for start plus played time falling just short of end_.
        const bool show = mode_ == GameMode::Hide && playerId_ >= 0 && time_ >= end_ - 1e-3f &&
                          ring_->PoseAt(playerId_, end_, p);
        ring->SetActive(show);
        if (show) ring->transform().SetPosition(p.position + Vec3(0.0f, 0.05f, 0.0f));
    }
}

// Clearing posed makes a repeated call do nothing: Leave also calls this, whether or not the end
// of the frame already has.
void ReplayStage::Unpose() {
    for (Actor& a : actors_) {
        Character* c = a.character.get();
        if (!c || !a.posed) continue;
        c->transform().SetLocalPosition(a.savedPosition);
        c->transform().SetLocalRotation(a.savedRotation);
        a.posed = false;
    }
}

// Rebuilds the ribbon from nothing on each Pose: a kept point adds a left and a right vertex, and
// each after the first adds a quad back to the one before. Without a player character the mesh
// receives empty lists.
void ReplayStage::BuildTrail() {
    trailVertices_.clear();
    trailColors_.clear();
    trailIndices_.clear();
    if (playerId_ >= 0) {
        // The player's recorded positions from the tail's start to now, then now itself.
        const float from = std::max(start_, time_ - kTrailSeconds);
        auto point = [&](const Vec3& p, float t) {
            const Vec3 at = p + Vec3(0.0f, 0.06f, 0.0f);
            const size_t n = trailVertices_.size() / 2;
            Vec3 side(1.0f, 0.0f, 0.0f);
            if (n > 0) {
                // The middle of the last pair is the last kept point. Measuring from it lets slow
                // steps add up until they reach 0.02, and keeps a zero vector from normalize.
                const Vec3 prev = (trailVertices_[n * 2 - 2] + trailVertices_[n * 2 - 1]) * 0.5f;
                const Vec2 d(at.x - prev.x, at.z - prev.z);
                if (glm::length(d) < 0.02f) return;  // standing still: no sliver
                const Vec2 u = glm::normalize(d);
                // A quarter turn on the ground: moving along +z gives +x, moving along +x gives
                // -z.
                side = Vec3(u.y, 0.0f, -u.x);
            }
            // A point 2 seconds old has age 0.5 and opacity 0.475; at 4 seconds it is fully clear.
            const float age = std::clamp((time_ - t) / kTrailSeconds, 0.0f, 1.0f);
            const render::Color c(1.0f, 0.86f, 0.2f, 0.95f * (1.0f - age));
            trailVertices_.push_back(at - side * kTrailHalfWidth);
            trailVertices_.push_back(at + side * kTrailHalfWidth);
            trailColors_.push_back(c);
            trailColors_.push_back(c);
            if (n == 1) {  // the first point had no direction: give it the second's
                // Both old vertices are needed for the middle, so vertex 1 is set after this, from
                // the new vertex 0.
                trailVertices_[0] = (trailVertices_[0] + trailVertices_[1]) * 0.5f - side * kTrailHalfWidth;
                trailVertices_[1] = trailVertices_[0] + side * (2.0f * kTrailHalfWidth);
            }
            if (n > 0) {
                const uint32_t b = static_cast<uint32_t>((n - 1) * 2);
                trailIndices_.insert(trailIndices_.end(), {b, b + 1, b + 2, b + 1, b + 3, b + 2});
            }
        };
        // Points join in the order visited, so the ring must be indexed from oldest to newest.
        for (int i = 0; i < ring_->size(); ++i) {
            const ReplayFrame& f = (*ring_)[i];
            if (f.time < from || f.time > time_) continue;
            if (const CharacterSample* s = f.Find(playerId_)) point(s->position, f.time);
        }
        ReplayPose now;
        if (ring_->PoseAt(playerId_, time_, now)) point(now.position, time_);
    }
    trailMesh_->SetVertices(trailVertices_);
    trailMesh_->SetColors(trailColors_);
    trailMesh_->SetIndices(trailIndices_);
}

// Returns at once when no replay is on, so repeated calls do nothing. Clock and fog belong to the
// world and are restored even if the GameFlow is gone; the characters are then simply forgotten.
void ReplayStage::Leave() {
    if (!world_) return;
    World& world = *world_;
    world.Unsubscribe(*this);
    world.time().timeScale = savedTimeScale_;
    render::RenderSettings& look = render::RenderSystem::Of(world).settings;
    look.fogStartDistance = savedFogStart_;
    look.fogEndDistance = savedFogEnd_;
    world_ = nullptr;
    ring_ = nullptr;
    if (!flow_) {
        actors_.clear();
        return;
    }
    GameFlow& flow = *flow_;
    flow_ = nullptr;
    // The subscription is gone, so a replay stopped between Pose and Unpose gets its poses back
    // here.
    Unpose();
    for (Actor& a : actors_) {
        Character* c = a.character.get();
        if (!c) continue;
        if (anim::Animator* an = AnimatorOf(*c)) {
            an->speed = a.animSpeed;
            an->unscaledTime = a.animUnscaled;
            an->SetBool("move", a.animMove);
            an->SetBool("win", a.animWin);
            // The replay's fades may have left the animator in Caught or Idle, so it goes straight
            // back to the state read at Enter.
            if (a.animState != 0) an->Play(a.animState, 0);
        }
        if (SceneObject* cage = CageOf(*c)) cage->SetActive(a.cageShown);
    }
    actors_.clear();
    if (render::Camera* cam = flow.gameCamera.get()) {
        cam->transform().SetPosition(savedCameraPosition_);
        cam->transform().SetRotation(savedCameraRotation_);
        cam->cullingMask = savedCullingMask_;
    }
    if (CameraFollowPlayer* follow = flow.cameraFollow()) follow->SetEnabled(followWasEnabled_);
    if (RadarVisualizer* radar = flow.radarForward.get()) {
        if (auto* reveal = radar->gameObject().GetComponent<SightReveal>()) reveal->SetEnabled(revealWasEnabled_);
        radar->gameObject().SetActive(radarWasActive_);
    }
    if (SceneObject* t = trail_.get()) t->SetActive(false);
    if (SceneObject* r = catchRing_.get()) r->SetActive(false);
    for (auto& r : hiderRings_)
        if (r) r->SetActive(false);
}
