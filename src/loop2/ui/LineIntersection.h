#pragma once
// Game::UI::LineIntersection: where the line through point1 and point2 meets the line through
// (x3, y3) and (x4, y4), in the plane.
//   - A line is vertical when its x values differ by less than tolerance, horizontal when its
//     y values do. Two vertical lines, two horizontal lines and lines that coincide at both
//     coordinates have no intersection; parallel lines fail the check of both equations.
//   - With checkOnInside the point must lie within both segments' coordinate ranges, each
//     widened by tolerance.
//   - True with point = the intersection; false with point = (0, 0).
//
//   engine::Vec2 p;
//   bool hit = LineIntersection::FindIntersection(centre, seeker, width, 0, width, height, true, p, 0.01f);
#include "engine/core/MathUtil.h"

namespace Game::UI {

struct LineIntersection {
    static bool FindIntersection(const engine::Vec2& point1, const engine::Vec2& point2, float x3, float y3, float x4,
                                 float y4, bool checkOnInside, engine::Vec2& point, float tolerance);
    static bool FindIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                 bool checkOnInside, engine::Vec2& point, float tolerance);
};

}  // namespace Game::UI
