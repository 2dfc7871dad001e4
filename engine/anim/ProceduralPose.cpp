#include "engine/anim/ProceduralPose.h"

#include <cmath>

#include "engine/anim/Animator.h"

namespace engine::anim {

namespace {

constexpr float kTwoPi = 6.28318530718f;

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
    return true;
}

void ProceduralPose::LateUpdate() {
    if (!animator_) animator_ = gameObject().GetComponentInParent<Animator>();
    if (!animator_ || !animator_->controller() || !FindVisual()) return;
    const Animator& a = *animator_;
    AnimatorStateInfo cur = a.GetCurrentAnimatorStateInfo(0);
    PoseOffset pose = Evaluate(PoseForState(cur.shortNameHash), cur.normalizedTime);
    if (a.IsInTransition(0)) {
        AnimatorStateInfo next = a.GetNextAnimatorStateInfo(0);
        pose = Blend(pose, Evaluate(PoseForState(next.shortNameHash), next.normalizedTime),
                     a.GetAnimatorTransitionInfo(0).normalizedTime);
    }
    pose = Scaled(pose, amount);
    Transform& v = visual_->transform();
    v.SetLocalPosition(basePosition_ + pose.position);
    v.SetLocalRotation(baseRotation_ * math::FromEuler(pose.eulerDegrees));
    v.SetLocalScale(baseScale_ * pose.scale);
}

}  // namespace engine::anim
