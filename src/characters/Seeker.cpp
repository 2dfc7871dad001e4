/*
 * Runs the seeker's side of a match: StartGame caches the squared catch range, the roster's hider
 * list and the wall mask, which the catch pass then reads. The pass puts the listed hiders through
 * CanCatch, calls GetCaught on those that pass, and stops once isPlaying turns false. The state
 * setters pair the state with one animator flag; without an animator only the state changes.
 */
#include "characters/Seeker.h"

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
    // The range test reads this square while the wall ray reads catchDistance itself, so a range
    // changed later needs another StartGame to keep the two in agreement.
    catchDistanceSqr = catchDistance * catchDistance;
    hiders = CharacterManager::Instance().hiders;
    wallBitmask = Layers::GetMask({LayerNames::Wall, LayerNames::Door});
    // Raised last, so handlers find the list, range and mask already filled in.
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
    // Negated so that a NaN distance is rejected too.
    if (!(s < catchDistanceSqr)) return false;
    // Square root, facing and ray only for hiders in range: this runs for every hider every frame.
    const float length = std::sqrt(s);
    // A hider on the seeker's own position gets a zero direction instead of a division by zero;
    // its dot product of 0 then fails the facing test.
    const Vec3 u = length > 0.00001f ? d / length : Vec3(0.0f);
    if (!(glm::dot(u, transform().forward()) > kCatchFacingCosine)) return false;
    physics::RaycastHit hit;
    // The ray runs the full catch distance and may hit a wall behind the hider, so the distances
    // decide: with the hider at 1.5, a wall at 1.8 does not block (2.25 < 3.24), but one at 1.0
    // does.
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
    // By index with the count read at every step: a caught handler may change the list.
    for (size_t i = 0; i < list.size() && isPlaying; ++i)
        if (Hider* h = list[i].get(); h && CanCatch(*h)) h->GetCaught();
    return isPlaying;
}

// Without a list there is nobody to test, and the answer is still whether the seeker plays.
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
