#pragma once
// Input checks both navigation back ends make before they build or place a mesh, so a bad
// level fails the same way, with the same words, on the desktop and in the browser.
#include <string>

#include "engine/core/MathUtil.h"

namespace engine::nav {

class NavigationData;
struct NavBuildSettings;
struct NavGeometry;

namespace checks {

// The most vertices a navigation polygon may have (Detour's DT_VERTS_PER_POLYGON).
inline constexpr int kVertsPerPolygonMax = 6;

// What is wrong with the triangles (empty when nothing is): none, a partial triangle, an index
// past the vertices, a vertex that is not a finite number.
std::string Geometry(const NavGeometry& g);
// What is wrong with the build settings (empty when nothing is).
std::string Settings(const NavBuildSettings& s);
// Whether `data` may be placed at `position`, turned by `rotation`: it holds a mesh and every
// corner stays within the world's bounds. Logs why not.
bool Placement(const NavigationData& data, const Vec3& position, const Quat& rotation);

}  // namespace checks
}  // namespace engine::nav
