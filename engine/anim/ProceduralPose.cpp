#include "engine/anim/ProceduralPose.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/MathUtil.h"

namespace engine::anim {

namespace {

using math::kTwoPi;

struct Mapping {
    const char* name;
    PoseKind kind;
};
constexpr Mapping kDefaults[] = {
    {"Idle", PoseKind::Idle},     {"idle", PoseKind::Idle},  {"Run", PoseKind::Run},   {"Walk", PoseKind::Run},
    {"Move", PoseKind::Run},      {"Caught", PoseKind::Caught}, {"Sit", PoseKind::Caught}, {"Died", PoseKind::Caught},
    {"Win", PoseKind::Win},       {"Sad", PoseKind::Sad},    {"Lose", PoseKind::Sad},
};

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

PoseKind ProceduralPose::DefaultPoseFor(std::string_view stateName) {
    for (const Mapping& m : kDefaults)
        if (stateName == m.name) return m.kind;
    return PoseKind::None;
}

void ProceduralPose::SetPose(std::string_view stateName, PoseKind kind) {
    int hash = StringToHash(stateName);
    for (auto& o : overrides_)
        if (o.first == hash) {
            o.second = kind;
            return;
        }
    overrides_.emplace_back(hash, kind);
}

PoseKind ProceduralPose::PoseForState(int shortNameHash) const {
    for (const auto& o : overrides_)
        if (o.first == shortNameHash) return o.second;
    for (const Mapping& m : kDefaults)
        if (StringToHash(m.name) == shortNameHash) return m.kind;
    return PoseKind::None;
}

PoseOffset ProceduralPose::Evaluate(PoseKind kind, float t) {
    float phase = kTwoPi * t;
    float s = std::sin(phase);
    PoseOffset p;
    switch (kind) {
        case PoseKind::None: break;
        case PoseKind::Idle:  // slow breathing: taller and thinner, then back
            p.scale = {1.0f - 0.015f * s, 1.0f + 0.03f * s, 1.0f - 0.015f * s};
            break;
        case PoseKind::Run:  // two steps per cycle: bob, lean forward, rock side to side
            p.position.y = 0.08f * std::fabs(s);
            p.eulerDegrees = {12.0f, 0.0f, 5.0f * s};
            p.scale.y = 1.0f - 0.04f * std::cos(2.0f * phase);
            break;
        case PoseKind::Caught:  // crouched and trembling a little
            p.scale = {1.12f, 0.72f, 1.12f};
            p.eulerDegrees.z = 2.0f * std::sin(2.0f * phase);
            break;
        case PoseKind::Win: {  // hop for half the cycle, squash on landing
            float hop = std::fmax(0.0f, s);
            p.position.y = 0.35f * hop;
            float squash = s < 0.0f ? -s : 0.0f;
            p.scale = {1.0f + 0.08f * squash, 1.0f - 0.12f * squash, 1.0f + 0.08f * squash};
            break;
        }
        case PoseKind::Sad:  // slumped forward, swaying slowly
            p.eulerDegrees = {18.0f, 0.0f, 3.0f * s};
            p.scale.y = 0.9f;
            break;
    }
    return p;
}

FaceOffset ProceduralPose::EvaluateFace(PoseKind kind, float t) {
    const float s = std::sin(kTwoPi * t);
    FaceOffset f;
    switch (kind) {
        case PoseKind::None: break;
        case PoseKind::Idle:  // a calm smile and a blink near the end of every breath
            if (t - std::floor(t) > 0.93f) f.eyeOpen = 0.12f;
            break;
        case PoseKind::Run:  // eyes narrowed, mouth open with effort
            f.eyeOpen = 0.8f;
            f.mouthScale = {0.75f, 1.9f};
            break;
        case PoseKind::Caught:  // wide eyes, tiny pupils, an open frown
            f.eyeOpen = 1.2f;
            f.pupilScale = 0.6f;
            f.mouthScale = {0.8f, 1.5f + 0.2f * s};
            f.mouthRoll = 180.0f;
            break;
        case PoseKind::Win:  // happy squint and a big grin
            f.eyeOpen = 0.3f;
            f.mouthScale = {1.35f, 1.7f};
            break;
        case PoseKind::Sad:  // drooping lids, looking down, a frown
            f.eyeOpen = 0.55f;
            f.pupilLift = -0.14f;
            f.mouthScale = {0.9f, 0.9f};
            f.mouthRoll = 180.0f;
            break;
    }
    return f;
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
    AnimatorStateInfo cur = a.GetCurrentAnimatorStateInfo(0);
    const PoseKind kind = PoseForState(cur.shortNameHash);
    PoseOffset pose = Evaluate(kind, cur.normalizedTime);
    FaceOffset face = EvaluateFace(kind, cur.normalizedTime);
    if (a.IsInTransition(0)) {
        AnimatorStateInfo next = a.GetNextAnimatorStateInfo(0);
        const PoseKind nextKind = PoseForState(next.shortNameHash);
        const float progress = a.GetAnimatorTransitionInfo(0).normalizedTime;
        pose = Blend(pose, Evaluate(nextKind, next.normalizedTime), progress);
        face = BlendFace(face, EvaluateFace(nextKind, next.normalizedTime), progress);
    }
    pose = Scaled(pose, amount);
    ApplyFace(ScaledFace(face, amount));
    Transform& v = visual_->transform();
    v.SetLocalPosition(basePosition_ + pose.position);
    v.SetLocalRotation(baseRotation_ * math::FromEuler(pose.eulerDegrees));
    v.SetLocalScale(baseScale_ * pose.scale);
}

}  // namespace engine::anim
