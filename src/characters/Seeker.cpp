#include "characters/Seeker.h"

#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/Hider.h"
#include "core/GameLayers.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;
using physics::Layers;

void Seeker::OnCreate() {
    waterLayer = Layers::NameToLayer(LayerNames::Water);
    layerMaskGround = Layers::GetMask({LayerNames::Floor, LayerNames::Water, LayerNames::Wall});
}

void Seeker::FixedUpdate() { StepGroundProbe(fixedUpdateFrameCount, layerMaskGround, waterLayer, isOnLand); }

void Seeker::SetLayerAsPlayer() {
    ApplyLayers(Layers::NameToLayer(LayerNames::Player), mainCollider.get(), Layers::NameToLayer(LayerNames::PlayerTrigger));
}

void Seeker::SetLayerAsAI() {
    ApplyLayers(Layers::NameToLayer(LayerNames::AI), mainCollider.get(), Layers::NameToLayer(LayerNames::AITrigger));
}

void Seeker::SetOnLand(bool flag) {
    isOnLand = flag;
    if (auto* a = animator.get()) a->SetBool("ground", flag);
}

void Seeker::SetAnimationSpeed(float speed) {
    if (auto* a = animator.get()) a->speed = speed;
}

void Seeker::StartGame() {
    isPlaying = true;
    catchDistanceSqr = catchDistance * catchDistance;
    hiders = CharacterManager::Instance().hiders;
    wallBitmask = Layers::GetMask({LayerNames::Wall, LayerNames::Door});
    OnStartGame.Invoke();
}

void Seeker::StopGame() {
    isPlaying = false;
    OnStopGame.Invoke();
}

bool Seeker::CanCatch(const Hider& hider) {
    if (!hider.canBeCaught || hider.state == Hider::State::Caught) return false;
    const Vec3 origin = transform().position();
    const Vec3 d = hider.transform().position() - origin;
    const float s = glm::dot(d, d);
    if (!(s < catchDistanceSqr)) return false;
    // Square root, facing and ray only for hiders in range: this runs for every hider every frame.
    const float length = std::sqrt(s);
    const Vec3 u = length > 0.00001f ? d / length : Vec3(0.0f);
    if (!(glm::dot(u, transform().forward()) > kCatchFacingCosine)) return false;
    physics::RaycastHit hit;
    if (physics::PhysicsWorld::Of(world()).Raycast(origin, u, hit, catchDistance, wallBitmask) &&
        !(s < hit.distance * hit.distance))
        return false;
    if (auto* p = particleRewardCatch.get()) {
        p->Play();
        if (auto* sound = p->gameObject().GetComponent<audio::AudioSource>()) sound->Play();
    }
    return true;
}

bool Seeker::CanHear(const Hider& hider) const {
    return glm::distance(hider.transform().position(), transform().position()) < hearDistance &&
           hider.state == Hider::State::Move;
}

bool Seeker::CheckCatchHiders(const HiderList& list) {
    // Hiders are looked at in runs of kCatchRun: first every hider of the run is fetched, then
    // their flags, then their positions, so the memory reads of a run overlap instead of
    // waiting on one another (a large crowd is mostly cache misses here). Only the hiders of
    // the run that pass the cheap part of CanCatch (catchable, not caught, in range) are then
    // tested in full, in list order. Up to the first catch nothing that test reads can have
    // changed (a failed test changes nothing); a catch runs handlers that may change the list,
    // the poses or the play, so the next run starts right after the caught hider, with the
    // count read again.
    constexpr size_t kCatchRun = 32;
    Hider* run[kCatchRun];
    bool near[kCatchRun];
    for (size_t i = 0; i < list.size() && isPlaying;) {
        const size_t n = std::min(kCatchRun, list.size() - i);
        for (size_t k = 0; k < n; ++k) run[k] = list[i + k].get();
        for (size_t k = 0; k < n; ++k)
            near[k] = run[k] && run[k]->canBeCaught && run[k]->state != Hider::State::Caught;
        const Vec3 origin = transform().position();
        for (size_t k = 0; k < n; ++k) {
            if (!near[k]) continue;
            const Vec3 d = run[k]->transform().position() - origin;
            near[k] = glm::dot(d, d) < catchDistanceSqr;
        }
        size_t next = i + n;
        for (size_t k = 0; k < n; ++k) {
            if (!near[k] || !CanCatch(*run[k])) continue;
            run[k]->GetCaught();
            next = i + k + 1;
            break;
        }
        i = next;
    }
    return isPlaying;
}

bool Seeker::CheckCatchHiders() { return hiders ? CheckCatchHiders(*hiders) : isPlaying; }

namespace {
void SetFlag(const Ref<anim::Animator>& animator, const char* flag, bool value) {
    if (auto* a = animator.get()) a->SetBool(flag, value);
}
}  // namespace

void Seeker::ToStartState() { state = State::Start; SetFlag(animator, "move", false); }
void Seeker::ToSeekState() { state = State::Seek; SetFlag(animator, "move", true); }
void Seeker::ToLookState() { state = State::Look; SetFlag(animator, "move", false); }
void Seeker::ToHearState() { state = State::Hear; SetFlag(animator, "move", false); }
void Seeker::ToWinState() { state = State::Win; SetFlag(animator, "win", true); }
void Seeker::ToLoseState() { state = State::Lose; SetFlag(animator, "sad", true); }
