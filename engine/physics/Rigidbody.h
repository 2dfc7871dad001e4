#pragma once
#include "engine/core/Component.h"

namespace engine::physics {

// A marker for a moving body: there are no dynamics. Colliders on its object and below it
// report it as attachedRigidbody, and trigger contacts need a body (or a CapsuleMover) on at
// least one side.
class Rigidbody : public Component {
public:
    bool isKinematic = true;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine::physics
