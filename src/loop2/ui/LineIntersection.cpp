/*
 * Finds where two lines, each given by two points, cross, by solving y = m * x + c for both.
 * Vertical lines have no slope and take their own branches. With checkOnInside the crossing must
 * also lie on both segments; otherwise it may lie beyond their ends.
 */
#include "loop2/ui/LineIntersection.h"

#include <algorithm>
#include <cmath>

namespace Game::UI {

namespace {

bool Within(float v, float a, float b, float tolerance) {
    // The ends may come in either order.
    return v >= std::min(a, b) - tolerance && v <= std::max(a, b) + tolerance;
}

}  // namespace

bool LineIntersection::FindIntersection(const engine::Vec2& point1, const engine::Vec2& point2, float x3, float y3,
                                        float x4, float y4, bool checkOnInside, engine::Vec2& point, float tolerance) {
    return FindIntersection(point1.x, point1.y, point2.x, point2.y, x3, y3, x4, y4, checkOnInside, point, tolerance);
}

bool LineIntersection::FindIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                        bool checkOnInside, engine::Vec2& point, float tolerance) {
    // Set first, so every failed search leaves the point at (0, 0).
    point = {0.0f, 0.0f};
    const bool vertical1 = std::fabs(x1 - x2) < tolerance;
    const bool vertical2 = std::fabs(x3 - x4) < tolerance;
    const bool horizontal1 = std::fabs(y1 - y2) < tolerance;
    const bool horizontal2 = std::fabs(y3 - y4) < tolerance;
    // Two vertical or two horizontal lines give no single point, even when they overlap.
    if (vertical1 && vertical2) return false;
    if (horizontal1 && horizontal2) return false;
    if (std::fabs(x1 - x3) < tolerance && std::fabs(x2 - x4) < tolerance && std::fabs(y1 - y3) < tolerance &&
        std::fabs(y2 - y4) < tolerance)
        return false;

    float x, y;
    if (vertical1) {
        const float m2 = (y4 - y3) / (x4 - x3);
        const float c2 = y3 - m2 * x3;
        x = x1;
        y = m2 * x + c2;
    } else if (vertical2) {
        const float m1 = (y2 - y1) / (x2 - x1);
        const float c1 = y1 - m1 * x1;
        x = x3;
        y = m1 * x + c1;
    } else {
        const float m1 = (y2 - y1) / (x2 - x1);
        const float c1 = y1 - m1 * x1;
        const float m2 = (y4 - y3) / (x4 - x3);
        const float c2 = y3 - m2 * x3;
        if (std::fabs(m1 - m2) < 1e-12f) return false;  // parallel: no point satisfies both
        // For (0,0)-(4,4) and (0,4)-(4,0), m1 = 1, c1 = 0, m2 = -1 and c2 = 4, so x = 4 / 2 = 2
        // and y = 2.
        x = (c2 - c1) / (m1 - m2);
        y = m1 * x + c1;
        if (std::fabs(y - (m2 * x + c2)) >= tolerance) return false;
    }
    if (checkOnInside && !(Within(x, x1, x2, tolerance) && Within(y, y1, y2, tolerance) &&
                           Within(x, x3, x4, tolerance) && Within(y, y3, y4, tolerance)))
        return false;
    point = {x, y};
    return true;
}

}  // namespace Game::UI
