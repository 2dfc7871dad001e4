#pragma once
// CharacterPoints: the spawn layout of a level. The seeker stands at the object's own
// position; hider i stands on a horizontal circle of `radius` around it at 360 / count * i
// degrees measured from +X toward +Z (hider 0 on +X, hider 3 on -X with six places).
//
//   CharacterPoints& points = *level.characterPoints;
//   seeker.transform().SetPosition(points.GetPosition(-1));
//   for (int i = 0; i < 6; ++i) hiders[i]->transform().SetPosition(points.GetPosition(i));
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"

class CharacterPoints : public engine::Component {
public:
    // Animation state the characters play when the level loads.
    std::string startAnimation = "Idle";
    // Radius of the hiders' spawn circle in units.
    float radius = 1.6f;
    // Number of places on the circle, shared by every level.
    static inline int count = 6;

    // World position of place idx: -1 is the object's own position (the seeker's), any other
    // index a point on the circle at the object's height.
    engine::Vec3 GetPosition(int idx) const;
};
