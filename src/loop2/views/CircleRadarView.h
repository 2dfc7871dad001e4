#pragma once
// Game::CircleRadarView: the disc around a unit: a centre and _segments rim points at _radius
// (point i at angle 2 pi (i - 1) / _segments from local forward toward local right), drawn as
// _segments triangles. GetSeenVictim casts a line to every rim point. See views.h.
#include <cstdint>

#include "loop2/views/BaseRadarView.h"

namespace Game {

class CircleRadarView : public BaseRadarView {
public:
    // Local units and rim points; set before the view is first enabled. [_segments >= 3]
    float _radius = 3.0f;
    int32_t _segments = 10;

    engine::physics::Collider* GetSeenVictim() override;

protected:
    void BuildShape() override;
    bool AreaOverlaps(uint32_t layerMask) override;
    engine::Vec2 UvOf(const engine::Vec3& local) const override;
};

}  // namespace Game
