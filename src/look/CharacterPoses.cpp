#include "look/CharacterPoses.h"

#include "engine/core/MathUtil.h"

#include <cmath>

namespace look {

using engine::anim::FaceOffset;
using engine::anim::PoseOffset;

namespace {

using engine::math::kTwoPi;

struct Mapping {
    const char* name;
    PoseKind kind;
};
constexpr Mapping kStatePoses[] = {
    {"Idle", PoseKind::Idle},     {"idle", PoseKind::Idle},  {"Run", PoseKind::Run},   {"Walk", PoseKind::Run},
    {"Move", PoseKind::Run},      {"Caught", PoseKind::Caught}, {"Sit", PoseKind::Caught}, {"Died", PoseKind::Caught},
    {"Win", PoseKind::Win},       {"Sad", PoseKind::Sad},    {"Lose", PoseKind::Sad},
};

}  // namespace

PoseKind PoseForState(std::string_view stateName) {
    for (const Mapping& m : kStatePoses)
        if (stateName == m.name) return m.kind;
    return PoseKind::None;
}

namespace {

// The body's and the face's offsets at time t, given s = sin(2 pi t) computed once for both.
PoseOffset PoseAt(PoseKind kind, float t, float s) {
    float phase = kTwoPi * t;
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

FaceOffset FaceAt(PoseKind kind, float t, float s) {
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

engine::anim::PoseSample SampleKind(int kind, float t) {
    const float s = std::sin(kTwoPi * t);
    return {PoseAt(static_cast<PoseKind>(kind), t, s), FaceAt(static_cast<PoseKind>(kind), t, s)};
}

}  // namespace

PoseOffset EvaluatePose(PoseKind kind, float t) { return PoseAt(kind, t, std::sin(kTwoPi * t)); }
FaceOffset EvaluateFace(PoseKind kind, float t) { return FaceAt(kind, t, std::sin(kTwoPi * t)); }

std::shared_ptr<const engine::anim::PoseTable> CharacterPoses() {
    static const auto table = [] {
        auto t = std::make_shared<engine::anim::PoseTable>();
        for (const Mapping& m : kStatePoses) t->Add(m.name, &SampleKind, static_cast<int>(m.kind));
        return std::shared_ptr<const engine::anim::PoseTable>(std::move(t));
    }();
    return table;
}

engine::anim::ProceduralPose& AddCharacterPose(engine::SceneObject& character) {
    auto& pose = character.AddComponent<engine::anim::ProceduralPose>();
    pose.poses = CharacterPoses();
    return pose;
}

}  // namespace look
