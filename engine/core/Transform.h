#pragma once
// Transform: position, rotation and scale of a scene object relative to its parent, and the
// parent/child links of the hierarchy. World matrices are cached and recomputed lazily when a
// transform or one of its ancestors changed; a change marks the subtree only down to the
// transforms still waiting for a recompute, so setting a pose several times between two reads
// costs one walk.
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"

namespace engine {

class SceneObject;
class Transform;

// Collects the followed transforms whose world pose changed, each once until Clear, so a
// system can find what moved without scanning everything it follows. A transform is followed
// by at most one feed; Follow and Unfollow are counted (several colliders on one object).
class TransformChanges {
public:
    TransformChanges() = default;
    TransformChanges(const TransformChanges&) = delete;
    TransformChanges& operator=(const TransformChanges&) = delete;
    ~TransformChanges();

    void Follow(Transform& t);
    void Unfollow(Transform& t);
    const std::vector<Transform*>& changed() const { return changed_; }
    void Clear();

private:
    friend class Transform;
    std::vector<Transform*> changed_;
    std::vector<Transform*> followed_;  // unordered; for detaching when the feed goes first
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& gameObject() const { return owner_; }

    // Local space (relative to the parent).
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& r);
    void SetLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vec3& degrees);

    // World space.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& r);
    void SetPositionAndRotation(const Vec3& p, const Quat& r);
    Vec3 eulerAngles() const;
    void SetEulerAngles(const Vec3& degrees);
    // Heading of forward in degrees about +Y (0 faces +Z, 90 faces +X).
    float heading() const;

    Vec3 forward() const;  // rotation * (0,0,1)
    Vec3 right() const;    // rotation * (1,0,0)
    Vec3 up() const;       // rotation * (0,1,0)

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 InverseTransformDirection(const Vec3& world) const;

    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    // Rotates by Euler angles (degrees) in local space.
    void Rotate(const Vec3& eulerDegrees);
    // Turns forward toward a world point, keeping up as close to +Y as possible.
    void LookAt(const Vec3& worldPoint, const Vec3& up = math::kUp);

    // Hierarchy. With worldPositionStays the world pose is kept, otherwise the local one.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform& GetChild(int index) const { return *children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;
    // First descendant with the given name (depth first), or nullptr.
    Transform* Find(const std::string& name) const;
    int GetSiblingIndex() const;
    // Moves this transform to the given place among its siblings (clamped to the list).
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    // Increases whenever the world pose of this transform may have changed since it was last
    // read (several changes between two reads may count once).
    unsigned version() const { return version_; }

private:
    friend class World;
    friend class TransformChanges;
    void MarkDirty();

    SceneObject& owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 world_{1.0f};
    mutable bool dirty_ = true;
    unsigned version_ = 0;
    TransformChanges* changes_ = nullptr;
    int follows_ = 0;
    size_t followIndex_ = 0;  // in changes_->followed_
    bool queued_ = false;  // in changes_->changed_
};

}  // namespace engine
