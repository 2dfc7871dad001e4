#pragma once
// ProceduralPose: moves, turns and scales the child object "Visual" of its object from the
// state its Animator plays on layer 0, so procedural character bodies (a capsule with eyes)
// breathe when idle, bob when running, crouch when caught, jump when winning and slump when
// sad. The face shows the same state: the eyes ("EyeLeft", "EyeRight" with their "Pupil")
// blink when idle, narrow when running, go wide when caught, squint happily when winning and
// droop when sad; the "Mouth" smiles, opens, or turns into a frown. Missing face parts are
// left out. During a transition the two states' poses are blended by the transition's progress.
// The pose is applied in LateUpdate, after the animators advanced, relative to the pose
// "Visual" had when first found. The Animator is looked for on this object, then its parents.
//
//   auto& pose = hider.AddComponent<ProceduralPose>();   // beside the hider's Animator
//   pose.SetPose("Dance", PoseKind::Win);                // a state of its own controller
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine::anim {

class Animator;

enum class PoseKind : uint8_t { None, Idle, Run, Caught, Win, Sad };

struct PoseOffset {
    Vec3 position{0.0f};     // added to the base local position
    Vec3 eulerDegrees{0.0f}; // applied after the base local rotation
    Vec3 scale{1.0f};        // multiplies the base local scale
};

// The face's share of a pose: multipliers and offsets of the eyes, pupils and mouth.
struct FaceOffset {
    float eyeOpen = 1.0f;     // multiplies the eyes' height (0 closed)
    float pupilScale = 1.0f;  // multiplies the pupils' size
    float pupilLift = 0.0f;   // moves the pupils up (eye units; negative looks down)
    Vec2 mouthScale{1.0f};    // multiplies the mouth's width and height
    float mouthRoll = 0.0f;   // degrees about the facing axis: 180 turns the smile into a frown
};

class ProceduralPose : public Component {
public:
    std::string visualName = "Visual";
    // Scales every offset (0 holds the body still, 1 is the designed motion).
    float amount = 1.0f;

    // The pose of a state of the controller (by short name); replaces the default mapping.
    void SetPose(std::string_view stateName, PoseKind kind);
    // The default mapping: "Idle"/"idle" Idle; "Run"/"Walk"/"Move" Run; "Caught"/"Sit"/"Died"
    // Caught; "Win" Win; "Sad"/"Lose" Sad; anything else None.
    static PoseKind DefaultPoseFor(std::string_view stateName);
    // The offset of a pose at a normalised state time (one cycle per state length).
    static PoseOffset Evaluate(PoseKind kind, float normalizedTime);
    static FaceOffset EvaluateFace(PoseKind kind, float normalizedTime);
    // The kind this component uses for a state's short-name hash.
    PoseKind PoseForState(int shortNameHash) const;

    void LateUpdate() override;

private:
    bool FindVisual();
    void ApplyFace(const FaceOffset& face);

    // A face part and the local pose it had when found.
    struct FacePart {
        Ref<SceneObject> object;
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1.0f};
    };
    static void Restore(FacePart& part, const Vec3& position, const Quat& rotation, const Vec3& scale);
    FacePart eyes_[2], pupils_[2], mouth_;

    Ref<Animator> animator_;
    Ref<SceneObject> visual_;
    Vec3 basePosition_{0.0f};
    Quat baseRotation_{1, 0, 0, 0};
    Vec3 baseScale_{1.0f};
    std::vector<std::pair<int, PoseKind>> overrides_;
};

}  // namespace engine::anim
