#include "engine/anim/ProceduralPose.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/MathUtil.h"

namespace engine::anim {

namespace {

PoseOffset Blend(const PoseOffset& a, const PoseOffset& b, float t) {
    return {math::Lerp(a.position, b.position, t), math::Lerp(a.eulerDegrees, b.eulerDegrees, t),
            math::Lerp(a.scale, b.scale, t)};
}

FaceOffset BlendFace(const FaceOffset& a, const FaceOffset& b, float t) {
    return {math::Lerp(a.eyeOpen, b.eyeOpen, t), math::Lerp(a.pupilScale, b.pupilScale, t), math::Lerp(a.pupilLift, b.pupilLift, t),
            a.mouthScale + (b.mouthScale - a.mouthScale) * t, math::Lerp(a.mouthRoll, b.mouthRoll, t)};
}

FaceOffset ScaledFace(const FaceOffset& f, float amount) {
    FaceOffset neutral;
    return BlendFace(neutral, f, amount);
}

PoseOffset Scaled(const PoseOffset& p, float amount) {
    return {p.position * amount, p.eulerDegrees * amount, Vec3(1.0f) + (p.scale - Vec3(1.0f)) * amount};
}

}  // namespace

void PoseTable::Add(std::string_view stateName, PoseFunction pose) {
    const int hash = StringToHash(stateName);
    for (auto& p : poses_)
        if (p.first == hash) {
            p.second = std::move(pose);
            return;
        }
    poses_.emplace_back(hash, std::move(pose));
}

const PoseFunction* PoseTable::Find(int shortNameHash) const {
    for (const auto& p : poses_)
        if (p.first == shortNameHash) return &p.second;
    return nullptr;
}

PoseSample PoseTable::Sample(int shortNameHash, float normalizedTime) const {
    const PoseFunction* pose = Find(shortNameHash);
    return pose && *pose ? (*pose)(normalizedTime) : PoseSample{};
}

void ProceduralPose::Restore(FacePart& part, const Vec3& position, const Quat& rotation, const Vec3& scale) {
    if (!part.object) return;
    Transform& t = part.object->transform();
    t.SetLocalPosition(position);
    t.SetLocalRotation(rotation);
    t.SetLocalScale(scale);
}

void ProceduralPose::ApplyFace(const FaceOffset& face) {
    for (int i = 0; i < 2; ++i) {
        FacePart& eye = eyes_[i];
        Restore(eye, eye.position, eye.rotation, eye.scale * Vec3(1.0f, std::max(face.eyeOpen, 0.05f), 1.0f));
        FacePart& pupil = pupils_[i];
        Restore(pupil, pupil.position + Vec3(0.0f, face.pupilLift, 0.0f), pupil.rotation, pupil.scale * face.pupilScale);
    }
    Restore(mouth_, mouth_.position, mouth_.rotation * math::FromEuler({0.0f, 0.0f, face.mouthRoll}),
            mouth_.scale * Vec3(face.mouthScale.x, face.mouthScale.y, 1.0f));
}

bool ProceduralPose::FindVisual() {
    if (visual_ && !visual_->IsDestroying()) return true;
    visual_.Reset();  // a rebuilt body replaces its "Visual"; take the new one
    Transform* t = nullptr;
    for (Transform* child : transform().children())
        if (child->gameObject().name() == visualName && !child->gameObject().IsDestroying()) t = child;
    if (!t) t = transform().Find(visualName);
    if (!t || t->gameObject().IsDestroying()) return false;
    visual_ = &t->gameObject();
    basePosition_ = t->localPosition();
    baseRotation_ = t->localRotation();
    baseScale_ = t->localScale();
    auto remember = [](FacePart& part, Transform* at) {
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
    if (!animator_) animator_ = gameObject().GetComponentInParent<Animator>();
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
        const float progress = a.GetAnimatorTransitionInfo(0).normalizedTime;
        pose = Blend(pose, next.body, progress);
        face = BlendFace(face, next.face, progress);
    }
    pose = Scaled(pose, amount);
    ApplyFace(ScaledFace(face, amount));
    Transform& v = visual_->transform();
    v.SetLocalPosition(basePosition_ + pose.position);
    v.SetLocalRotation(baseRotation_ * math::FromEuler(pose.eulerDegrees));
    v.SetLocalScale(baseScale_ * pose.scale);
}

}  // namespace engine::anim
