#pragma once
// Rotate: spins its object about the world up axis at 100 degrees per second of game time,
// starting from the world Euler angles it had at its first frame.
//
//   windmill.AddComponent<Rotate>();
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

class Rotate : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 100.0f;

    void Start() override;
    void Update() override;

private:
    engine::Vec3 angle{0.0f};
};
