/*
 * Drives a "Visual" child and its face from the animator's layer 0 once per frame. LateUpdate
 * samples the pose table for the playing state, blends in the destination's sample during a
 * transition, scales the result by amount and hands it to ApplyFace and ApplyBody. Both build on
 * the base transforms FindVisual recorded, not on what the parts hold now, so offsets do not pile
 * up from frame to frame. They also remember what they last applied, and FindVisual clears those
 * memories whenever it takes a new object.
 */
#include "engine/anim/ProceduralPose.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/anim/Animator.h"
#include "engine/core/MathUtil.h"

namespace engine::anim {

namespace {

// Angles are interpolated as plain numbers, not along the shortest turn: from 0 to 350 degrees,
// the midpoint is 175, not -5.
PoseOffset Blend(const PoseOffset& a, const PoseOffset& b, float t) {
    return {math::Lerp(a.position, b.position, t), math::Lerp(a.eulerDegrees, b.eulerDegrees, t),
            math::Lerp(a.scale, b.scale, t)};
}

FaceOffset BlendFace(const FaceOffset& a, const FaceOffset& b, float t) {
    return {math::Lerp(a.eyeOpen, b.eyeOpen, t), math::Lerp(a.pupilScale, b.pupilScale, t), math::Lerp(a.pupilLift, b.pupilLift, t),
            a.mouthScale + (b.mouthScale - a.mouthScale) * t, math::Lerp(a.mouthRoll, b.mouthRoll, t)};
}

// A default FaceOffset is the rest face, so amount fades between it and f: an eyeOpen of 0.2 at
// amount 0.5 gives 0.6.
FaceOffset ScaledFace(const FaceOffset& f, float amount) {
    FaceOffset neutral;
    return BlendFace(neutral, f, amount);
}

// Scale rests at 1, not 0, so only its distance from 1 is multiplied: 1.2 at amount 0.5 gives 1.1.
// Scaling it directly would shrink the body to nothing at amount 0.
PoseOffset Scaled(const PoseOffset& p, float amount) {
    return {p.position * amount, p.eulerDegrees * amount, Vec3(1.0f) + (p.scale - Vec3(1.0f)) * amount};
}

// Bit for bit the same (a value set again would leave the transform exactly as it is).
// (memcpy, not std::bit_cast: the browser build's library does not have it yet.)
uint32_t Bits(float v) {
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}
// Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to one with the same bits.
bool Same(float a, float b) { return Bits(a) == Bits(b); }
bool Same(const Vec2& a, const Vec2& b) { return Same(a.x, b.x) && Same(a.y, b.y); }
bool Same(const Vec3& a, const Vec3& b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
bool Same(const Quat& a, const Quat& b) { return Same(a.w, b.w) && Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }

}  // namespace

// Hands back a blank entry carrying only the hash, so both Add overloads start clean. Without the
// reset, a sampler left from an earlier Add would still win over a newly added function in Sample.
// The reference holds only until the next Slot call, which may grow the vector.
PoseTable::Entry& PoseTable::Slot(std::string_view stateName) {
    Entry fresh;
    fresh.shortNameHash = StringToHash(stateName);
    for (auto& p : poses_)
        if (p.shortNameHash == fresh.shortNameHash) return p = std::move(fresh);
    return poses_.emplace_back(std::move(fresh));
}

void PoseTable::Add(std::string_view stateName, PoseFunction pose) { Slot(stateName).function = std::move(pose); }

void PoseTable::Add(std::string_view stateName, PoseSampler sampler, int argument) {
    Entry& e = Slot(stateName);
    e.sampler = sampler;
    e.argument = argument;
}

const PoseTable::Entry* PoseTable::Find(int shortNameHash) const {
    for (const auto& p : poses_)
        if (p.shortNameHash == shortNameHash) return &p;
    return nullptr;
}

PoseSample PoseTable::Sample(int shortNameHash, float normalizedTime) const {
    const Entry* pose = Find(shortNameHash);
    if (!pose) return {};
    if (pose->sampler) return pose->sampler(pose->argument, normalizedTime);
    // Calling an empty std::function throws, so an entry added without a usable function falls
    // back to the rest pose.
    return pose->function ? pose->function(normalizedTime) : PoseSample{};
}

void ProceduralPose::Restore(FacePart& part, const Vec3& position, const Quat& rotation, const Vec3& scale) {
    if (!part.object) return;
    Transform& t = part.object->transform();
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    t.SetLocalScale(scale);
}

// Each part is posed again only when its share of the face changed: most faces hold still
// for many frames (a blink or a change of state moves them), and the parts are scattered.
void ProceduralPose::ApplyFace(const FaceOffset& face) {
    // This is a reference to appliedFace_, so the new face may be stored only after all three
    // comparisons.
    const FaceOffset& last = appliedFace_;
    const bool all = !faceApplied_;
    // Eye height is floored at 5 percent of its base, so an eyeOpen of 0 or below leaves a thin
    // slit rather than a flat or flipped eye.
    if (all || !Same(face.eyeOpen, last.eyeOpen))
        for (FacePart& eye : eyes_)
            Restore(eye, eye.position, eye.rotation, eye.scale * Vec3(1.0f, std::max(face.eyeOpen, 0.05f), 1.0f));
    if (all || !Same(face.pupilLift, last.pupilLift) || !Same(face.pupilScale, last.pupilScale))
        for (FacePart& pupil : pupils_)
            Restore(pupil, pupil.position + Vec3(0.0f, face.pupilLift, 0.0f), pupil.rotation, pupil.scale * face.pupilScale);
    if (all || !Same(face.mouthRoll, last.mouthRoll) || !Same(face.mouthScale, last.mouthScale))
        Restore(mouth_, mouth_.position, mouth_.rotation * math::FromEuler({0.0f, 0.0f, face.mouthRoll}),
                mouth_.scale * Vec3(face.mouthScale.x, face.mouthScale.y, 1.0f));
    appliedFace_ = face;
    faceApplied_ = true;
}

// Sets what differs from what "Visual" holds. The turn is recomputed only for new angles and
// set only when it or the held rotation changed (setting normalises, so the held rotation is
// compared with the one the last setting left).
void ProceduralPose::ApplyBody(const PoseOffset& pose) {
    Transform& v = visual_->transform();
    const Vec3 position = basePosition_ + pose.position;
    if (!Same(position, v.localPosition())) v.SetLocalPosition(position);
    const bool newTurn = !turnKnown_ || !Same(pose.eulerDegrees, turnDegrees_);
    if (newTurn) {
        turnDegrees_ = pose.eulerDegrees;
        // The pose's turn is multiplied on the right, so it acts in the axes of the base rotation.
        turn_ = baseRotation_ * math::FromEuler(pose.eulerDegrees);
    }
    if (newTurn || !Same(v.localRotation(), turnSet_)) {
        v.SetLocalRotation(turn_);
        turnSet_ = v.localRotation();
        turnKnown_ = true;
    }
    const Vec3 scale = baseScale_ * pose.scale;
    if (!Same(scale, v.localScale())) v.SetLocalScale(scale);
}

// Returns true while there is a live object to pose. The local transforms read here become the
// rest pose, so they must be read before anything is applied to the new object.
bool ProceduralPose::FindVisual() {
    if (visual_ && !visual_->IsDestroying()) return true;
    visual_.Reset();  // a rebuilt body replaces its "Visual"; take the new one
    Transform* t = nullptr;
    // The loop runs on after a match, so the last live child of that name wins when several exist.
    for (Transform* child : transform().children())
        if (child->gameObject().name() == visualName && !child->gameObject().IsDestroying()) t = child;
    // The fallback lookup does not filter out objects being destroyed, hence the second check
    // below.
    if (!t) t = transform().Find(visualName);
    if (!t || t->gameObject().IsDestroying()) return false;
    visual_ = &t->gameObject();
    basePosition_ = t->localPosition();
    baseRotation_ = t->localRotation();
    baseScale_ = t->localScale();
    // The new object has received neither the cached turn nor the cached face, so both must be
    // written in full the next time.
    turnKnown_ = false;
    faceApplied_ = false;
    auto remember = [](FacePart& part, Transform* at) {
        // Clearing first drops a part of the previous body that the new one lacks.
        part = {};
        if (!at) return;
        part.object = &at->gameObject();
        part.position = at->localPosition();
        part.rotation = at->localRotation();
        part.scale = at->localScale();
    };
    const char* eyeNames[2] = {"EyeLeft", "EyeRight"};
    for (int i = 0; i < 2; ++i) {
        Transform* eye = t->Find(eyeNames[i]);
        remember(eyes_[i], eye);
        remember(pupils_[i], eye ? eye->Find("Pupil") : nullptr);
    }
    remember(mouth_, t->Find("Mouth"));
    return true;
}

void ProceduralPose::LateUpdate() {
    // Retried every frame until an animator turns up, so one added later is still picked up.
    if (!animator_) animator_ = gameObject().GetComponentInParent<Animator>();
    // Leaving early writes nothing, so "Visual" stays in the last pose applied to it.
    if (!animator_ || !animator_->controller() || !FindVisual()) return;
    const Animator& a = *animator_;
    auto sample = [this](const AnimatorStateInfo& state) {
        return poses ? poses->Sample(state.shortNameHash, state.normalizedTime) : PoseSample{};
    };
    AnimatorStateInfo cur = a.GetCurrentAnimatorStateInfo(0);
    const PoseSample current = sample(cur);
    PoseOffset pose = current.body;
    FaceOffset face = current.face;
    if (a.IsInTransition(0)) {
        const PoseSample next = sample(a.GetNextAnimatorStateInfo(0));
        // Progress 0 is purely the source and 1 purely the destination.
        const float progress = a.GetAnimatorTransitionInfo(0).normalizedTime;
        pose = Blend(pose, next.body, progress);
        face = BlendFace(face, next.face, progress);
    }
    ApplyFace(ScaledFace(face, amount));
    ApplyBody(Scaled(pose, amount));
}

}  // namespace engine::anim
