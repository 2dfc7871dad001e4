#pragma once
// Game::RadarView: the cone in front of a unit: apex at the view's origin, a far edge of nine
// points at depth _size.y between -_size.x and +_size.x (local units), drawn as 8 triangles.
// GetSeenVictim casts lines only to the five middle points of the far edge (points 3 to 7),
// so a victim in the outer side sectors is not seen by the cone. See views.h.
#include "engine/core/MathUtil.h"
#include "loop2/views/BaseRadarView.h"

namespace Game {

class RadarView : public BaseRadarView {
public:
    // x: half-width of the far edge, y: depth of the cone, local units. Set before the view is
    // first enabled.
    engine::Vec2 _size{2.5f, 4.5f};

    engine::physics::Collider* GetSeenVictim() override;

protected:
    void BuildShape() override;
    bool AreaOverlaps(uint32_t layerMask) override;
    engine::Vec2 UvOf(const engine::Vec3& local) const override;
};

}  // namespace Game
