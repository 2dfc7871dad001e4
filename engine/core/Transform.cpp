/*
 * Keeps world poses cached and reports moved transforms to the feed that follows them. Setters
 * store local values and call MarkDirty, which flags the subtree, raises versions and queues
 * followed transforms; world-space setters first convert into the parent's space. The next read of
 * localToWorldMatrix recomputes from the highest dirty ancestor down. All this rests on one rule:
 * the descendants of a dirty transform are dirty too, so writing a pose field or parent link
 * directly calls for MarkDirty afterwards.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

// Transforms may outlive the feed. Without this their destructors and MarkDirty would go through a
// dangling changes_.
TransformChanges::~TransformChanges() {
    for (Transform* t : followed_) {
        t->changes_ = nullptr;
        t->follows_ = 0;
        t->queued_ = false;
    }
}

void TransformChanges::Follow(Transform& t) {
    if (t.changes_ && t.changes_ != this) return;  // followed by another world's feed
    if (t.follows_++ == 0) {
        t.changes_ = this;
        t.followIndex_ = followed_.size();
        followed_.push_back(&t);
        // A pose nobody has read since it changed must be reported: MarkDirty will not see it again.
        if (t.dirty_) {
            t.queued_ = true;
            changed_.push_back(&t);
        }
    }
}

void TransformChanges::Unfollow(Transform& t) {
    if (t.changes_ != this || --t.follows_ > 0) return;
    if (t.queued_) changed_.erase(std::find(changed_.begin(), changed_.end(), &t));
    // Fill the gap with the last entry and correct its index, so nothing is searched or shifted:
    // removing A from A, B, C gives C, B with C at 0. If t is itself last, the two writes change
    // nothing.
    followed_[t.followIndex_] = followed_.back();
    followed_[t.followIndex_]->followIndex_ = t.followIndex_;
    followed_.pop_back();
    t.changes_ = nullptr;
    t.queued_ = false;
}

void TransformChanges::Clear() {
    // Settle the world pose of what leaves the list, so that a later change dirties it (and
    // reports it) again: a transform that stays dirty is passed over by MarkDirty.
    for (Transform* t : changed_) {
        t->localToWorldMatrix();
        t->queued_ = false;
    }
    changed_.clear();
}

Transform::~Transform() {
    if (!changes_) return;
    // However many follows are left, the single Unfollow below must detach, or the feed would keep
    // a pointer to freed memory.
    follows_ = 1;
    changes_->Unfollow(*this);
}

void Transform::MarkDirty() {
    // A dirty transform has been counted and reported since its pose was last read, and so
    // have all its descendants (reading a pose reads its parents first): nothing to add.
    if (dirty_) return;
    dirty_ = true;
    ++version_;
    // queued_ outlives dirty_: a move, a read and another move dirty the transform twice but list
    // it once.
    if (changes_ && !queued_) {
        queued_ = true;
        changes_->changed_.push_back(this);
    }
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(const Vec3& p) { localPosition_ = p; MarkDirty(); }
void Transform::SetLocalRotation(const Quat& r) { localRotation_ = glm::normalize(r); MarkDirty(); }
void Transform::SetLocalScale(const Vec3& s) { localScale_ = s; MarkDirty(); }
Vec3 Transform::localEulerAngles() const { return math::ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& d) { SetLocalRotation(math::FromEuler(d)); }

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // translate * rotate * scale written out: the rotation's columns scaled, the position
        // as the last column (two general 4 x 4 products less per recompute).
        Mat4 local = glm::mat4_cast(localRotation_);
        local[0] *= localScale_.x;
        local[1] *= localScale_.y;
        local[2] *= localScale_.z;
        local[3] = Vec4(localPosition_, 1.0f);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

// Multiplies quaternions up the chain on each call instead of reading the matrix, whose columns
// also carry scale.
Quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::SetPosition(const Vec3& p) {
    // The parent's whole matrix is undone, scale included: under an unrotated parent at x = 10
    // with scale 2, world x = 14 becomes local x = 2.
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& r) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& r) {
    SetPosition(p);
    SetRotation(r);
}

Vec3 Transform::eulerAngles() const { return math::ToEuler(rotation()); }
void Transform::SetEulerAngles(const Vec3& d) { SetRotation(math::FromEuler(d)); }
float Transform::heading() const { return math::HeadingOf(forward()); }

Vec3 Transform::forward() const { return rotation() * math::kForward; }
Vec3 Transform::right() const { return rotation() * math::kRight; }
Vec3 Transform::up() const { return rotation() * math::kUp; }

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f)); }
Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

void Transform::Rotate(const Vec3& eulerDegrees) { SetLocalRotation(localRotation_ * math::FromEuler(eulerDegrees)); }

void Transform::LookAt(const Vec3& worldPoint, const Vec3& up) {
    Vec3 d = worldPoint - position();
    // A point within 1e-6 of the position gives no usable direction, so the rotation stays.
    if (glm::dot(d, d) < 1e-12f) return;
    SetRotation(math::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // Read the world pose while the old parent is still linked; afterwards these calls would
    // answer for the new one.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        // World scale 6 under a parent scale of 2 gives local scale 3. The field is set directly
        // because the two setters below mark the transform dirty.
        localScale_ = ws / ps;
        SetRotation(wr);
        SetPosition(wp);
    }
    // Needed when the local pose is kept: no setter ran, yet the world pose now follows another
    // parent. After the setters it returns at once.
    MarkDirty();
    owner_.OnParentChanged();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::Find(const std::string& name) const {
    for (Transform* c : children_) {
        if (c->owner_.name() == name) return c;
        if (Transform* found = c->Find(name)) return found;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, so the index counts the other siblings: in A, B, C, index 2 for A
    // gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

}  // namespace engine
