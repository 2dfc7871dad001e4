#pragma once
// The character behind a collider that touched a level object: the Character on the
// object of the collider's attached rigid body, or nullptr when there is no body or the
// body carries none.
#include "characters/Character.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

inline Character* CharacterBehind(const engine::physics::Collider& collider) {
    engine::physics::Rigidbody* body = collider.attachedRigidbody();
    return body ? body->gameObject().GetComponent<Character>() : nullptr;
}
