/*
 * Moves a hider between its states and keeps one program-wide list of the hiders that are caught
 * right now. Assigning `state` is what maintains that list, so entries appear and vanish with the
 * state itself. While playing, a free hider first scans the caught list for one within reach, and
 * walks the whole roster only when that scan succeeds. The state methods write the state before
 * they touch the animator, the effects or the events, so handlers already see the new value.
 */
#include "characters/Hider.h"

#include <algorithm>

#include "characters/CageEffect.h"
#include "characters/CaughtHiders.h"
#include "characters/CharacterManager.h"
#include "characters/MovingEffect.h"
#include "characters/Seeker.h"
#include "core/GameLayers.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"

using namespace engine;
using physics::Layers;

// Allocated on first use and not freed, so a state field destroyed during program exit can still
// reach the list.
std::vector<CaughtHider>& CaughtHiders() {
    static auto* caught = new std::vector<CaughtHider>();
    return *caught;
}

namespace {

// Fills the gap with the last entry, so a removal changes the order of the list. A hider that is
// not listed is ignored.
void ForgetCaught(Hider& h) {
    auto& caught = CaughtHiders();
    auto it = std::find_if(caught.begin(), caught.end(), [&](const CaughtHider& c) { return c.hider == &h; });
    if (it == caught.end()) return;
    *it = caught.back();
    caught.pop_back();
}

}  // namespace

Hider::StateField::~StateField() {
    // Without this the list would keep pointers into a destroyed hider. Only the owner's address
    // is compared, since the owner is already partly destroyed here.
    if (value_ == State::Caught) ForgetCaught(owner_);
}

Hider::StateField& Hider::StateField::operator=(State value) {
    // Only a change into Caught adds an entry, so assigning Caught twice makes no duplicate. The
    // owner's transform must be available by then.
    if (value == State::Caught && value_ != State::Caught)
        CaughtHiders().push_back(CaughtHider{.hider = &owner_, .transform = &owner_.transform()});
    if (value != State::Caught && value_ == State::Caught) ForgetCaught(owner_);
    value_ = value;
    return *this;
}

void Hider::OnCreate() {
    waterLayer = Layers::NameToLayer(LayerNames::Water);
    layerInvisible = Layers::NameToLayer(LayerNames::Invisible);
    layerDefault = Layers::NameToLayer(LayerNames::Default);
    layerMaskGround = Layers::GetMask({LayerNames::Floor, LayerNames::Water, LayerNames::Wall});
}

void Hider::SetLayerAsPlayer() {
    ApplyLayers(Layers::NameToLayer(LayerNames::Player), mainCollider.get(), Layers::NameToLayer(LayerNames::PlayerTrigger));
}

void Hider::SetLayerAsAI() {
    ApplyLayers(Layers::NameToLayer(LayerNames::AI), mainCollider.get(), Layers::NameToLayer(LayerNames::AITrigger));
}

void Hider::StartGame() {
    isPlaying = true;
    CharacterManager& roster = CharacterManager::Instance();
    // Both are taken before the event, so its handlers can use them. The list is shared with the
    // roster, not copied.
    seeker = roster.seeker;
    hiders = roster.hiders;
    OnStartGame.Invoke();
}

void Hider::StopGame() {
    isPlaying = false;
    OnStopGame.Invoke();
}

void Hider::Update() {
    if (isPlaying && state != State::Caught && canRescueOthers) CheckRescueHiders();
}

void Hider::FixedUpdate() { StepGroundProbe(fixedUpdateFrameCount, layerMaskGround, waterLayer, isOnLand); }

void Hider::SetOnLand(bool flag) {
    isOnLand = flag;
    if (auto* a = animator.get()) a->SetBool("ground", flag);
}

void Hider::SetAnimationSpeed(float speed) {
    if (auto* a = animator.get()) a->speed = speed;
}

void Hider::ToIdleState() {
    state = State::Idle;
    if (auto* a = animator.get()) a->SetBool("move", false);
}

void Hider::ToMoveState() {
    state = State::Move;
    if (auto* a = animator.get()) a->SetBool("move", true);
    if (auto* e = movingEffect.get()) e->OnStartMove(isOnLand);
}

void Hider::ToWinState() {
    state = State::Win;
    if (auto* a = animator.get()) a->SetBool("win", true);
}

void Hider::GetCaught() {
    // There is no test for being caught already: a second call starts the pose and cage again and
    // raises the event again.
    state = State::Caught;
    if (auto* a = animator.get()) a->CrossFade("Caught", kCrossFade, 0);
    if (auto* c = cageEffect.get()) c->Play();
    OnGetCaught.Invoke(*this);
}

void Hider::GetReleased(Hider& subject) {
    state = State::Idle;
    if (auto* a = animator.get()) a->CrossFade("Idle", kCrossFade, 0);
    if (auto* c = cageEffect.get()) c->Stop();
    OnGetReleased.Invoke(subject, *this);
}

void Hider::CheckRescueHiders() {
    if (!hiders) return;
    const Vec3 here = transform().position();
    // With the default 0.3 this is 0.09 * 1.001 + 0.000001 = 0.090091, a reach of about 0.30015,
    // so rounding cannot drop a hider that the exact test would accept.
    const float reachSqr = rescueDistance * rescueDistance * 1.001f + 1e-6f;
    // The walk below releases only caught, rescuable hiders within reach, and reads nothing
    // else until it releases one; when no caught hider anywhere passes the same tests it
    // would do nothing. (A hider being destroyed is still counted here; the walk skips it.)
    bool anyInReach = false;
    // Nearly every caught hider is far off: a squared distance with a little slack turns
    // those away before the exact test (a distance that is not a number goes on to it).
    for (CaughtHider& c : CaughtHiders()) {
        const Vec3& there = c.Position();
        const Vec3 gap = there - here;
        if (glm::dot(gap, gap) >= reachSqr) continue;
        if (c.hider == this || !c.hider->canBeRescued) continue;
        if (glm::distance(here, there) >= rescueDistance) continue;
        anyInReach = true;
        break;
    }
    if (!anyInReach) return;
    // By index with the count read at every step: a release handler may change the list.
    for (size_t i = 0; i < hiders->size(); ++i) {
        Hider* other = (*hiders)[i].get();
        if (!other || other == this) continue;
        if (other->state != State::Caught || !other->canBeRescued) continue;
        if (glm::distance(here, other->transform().position()) >= rescueDistance) continue;
        // This assigns Idle, which removes the hider from CaughtHiders(). Releasing inside the
        // scan above would change that list while it is being iterated.
        other->GetReleased(*this);
        if (auto* p = particleRewardRescue.get()) {
            p->Play();
            if (auto* sound = p->gameObject().GetComponent<engine::audio::AudioSource>()) sound->Play();
        }
    }
}

void Hider::SetVisibleToSeeker(bool flag) {
    const int layer = flag ? layerDefault : layerInvisible;
    for (auto& object : seekerInvisibleObjects)
        if (auto* o = object.get()) o->SetLayer(layer);
}
