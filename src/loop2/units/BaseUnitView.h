#pragma once
// Game::BaseUnitView: the planar view of a unit: its position on the ground (world x, world z;
// writing puts the unit at height 0) and its yaw (degrees about +Y, 0 facing +Z, 90 facing +X).
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

namespace Game {

class BaseUnitView : public engine::Component {
public:
    // (world x, world z).
    engine::Vec2 Position() const;
    // Places the unit at (x, 0, z).
    void SetPosition(const engine::Vec2& position);
    // Local yaw in degrees, [0, 360).
    float Rotation() const;
    // Local rotation becomes (0, yaw, 0).
    void SetRotation(float yaw);
};

}  // namespace Game
