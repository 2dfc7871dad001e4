#pragma once
// ProceduralPose: moves, turns and scales the child object "Visual" of its object from the
// state its Animator plays on layer 0, and poses a face on it: the eyes ("EyeLeft",
// "EyeRight" with their "Pupil") and the "Mouth". Which state looks how is handed in as a
// PoseTable (state short names to pose functions); a state without an entry holds the rest
// pose, and so does every state while no table is set. Missing face parts are left out.
// During a transition the two states' poses are blended by the transition's progress.
// The pose is applied in LateUpdate, after the animators advanced, relative to the pose
// "Visual" had when first found. The Animator is looked for on this object, then its parents.
// Only what changes is written: a value equal to the one the transform holds is not set again
// (the transform stays clean), and a face part is posed again only when its share of the face
// changed, so the face parts are this component's to pose.
//
//   auto table = std::make_shared<PoseTable>();
//   table->Add("Jump", [](float t) { PoseSample p; p.body.position.y = 0.3f * t; return p; });
//   hero.AddComponent<ProceduralPose>().poses = table;   // beside the hero's Animator
#include <functional>
#include <memory>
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

// What a pose does at one moment: the body's offsets and the face's.
struct PoseSample {
    PoseOffset body;
    FaceOffset face;
};

// A pose as a function of the normalised state time (one cycle per state length).
using PoseFunction = std::function<PoseSample(float normalizedTime)>;
// The same as a plain function of a number the table keeps with it (a pose kind, say):
// every body samples its table every frame, and this is called without a std::function.
using PoseSampler = PoseSample (*)(int argument, float normalizedTime);

// The poses of a controller's states, by short name. Built once and shared by the bodies
// that play it.
class PoseTable {
public:
    struct Entry {
        int shortNameHash = 0;
        PoseSampler sampler = nullptr;  // used when set, else `function`
        int argument = 0;
        PoseFunction function;
    };

    // Sets the pose of a state (replacing an earlier one of the same name).
    void Add(std::string_view stateName, PoseFunction pose);
    void Add(std::string_view stateName, PoseSampler sampler, int argument);
    // The entry of a state's short-name hash, or nullptr.
    const Entry* Find(int shortNameHash) const;
    // The sample of a state at a time: its pose's, or the rest pose without an entry.
    PoseSample Sample(int shortNameHash, float normalizedTime) const;

private:
    Entry& Slot(std::string_view stateName);
    std::vector<Entry> poses_;
};

class ProceduralPose : public Component {
public:
    std::string visualName = "Visual";
    // Scales every offset (0 holds the body still, 1 is the designed motion).
    float amount = 1.0f;
    // The poses of the animator's states; null holds the rest pose.
    std::shared_ptr<const PoseTable> poses;

    void LateUpdate() override;

private:
    bool FindVisual();
    void ApplyFace(const FaceOffset& face);
    void ApplyBody(const PoseOffset& pose);

    // A face part and the local pose it had when found.
    struct FacePart {
        Ref<SceneObject> object;
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1.0f};
    };
    static void Restore(FacePart& part, const Vec3& position, const Quat& rotation, const Vec3& scale);
    FacePart eyes_[2], pupils_[2], mouth_;
    // The face last applied to the parts found (faceApplied_ false: none yet).
    FaceOffset appliedFace_;
    bool faceApplied_ = false;

    Ref<Animator> animator_;
    Ref<SceneObject> visual_;
    Vec3 basePosition_{0.0f};
    Quat baseRotation_{1, 0, 0, 0};
    Vec3 baseScale_{1.0f};
    // The body's last turn: its angles, base rotation times their rotation, and the rotation
    // "Visual" held right after it was set (turnKnown_ false: not set yet).
    Vec3 turnDegrees_{0.0f};
    Quat turn_{1, 0, 0, 0};
    Quat turnSet_{1, 0, 0, 0};
    bool turnKnown_ = false;
};

}  // namespace engine::anim
