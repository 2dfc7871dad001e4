// The parts of engine/nav that do not depend on the back end (Detour on the desktop, the
// browser's in engine/nav/web): geometry input and its checks, the per-level data cache, path
// lengths.
#include <cmath>

#include <spdlog/fmt/fmt.h>

#include "engine/core/Log.h"
#include "engine/nav/NavChecks.h"

#include "engine/nav/NavigationData.h"
#include "engine/nav/NavigationSystem.h"

namespace engine::nav {

// Each triangle gets three vertices of its own, never shared with earlier ones, and the order a,
// b, c is kept because the winding decides whether the triangle counts as walkable.
void NavGeometry::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

// Size is the full extent, halved here. A single negative component would mirror the corners and
// turn every face inward, so the top would no longer face up.
void NavGeometry::AddBox(const Vec3& center, const Vec3& size) {
    Vec3 h = size * 0.5f;
    auto base = static_cast<uint32_t>(vertices.size());
    for (int i = 0; i < 8; ++i)
        vertices.push_back(center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    // Corner i has x from bit 0, y from bit 1, z from bit 2. Each face is wound so that
    // (b - a) x (c - a) points out of the box.
    static const uint32_t faces[12][3] = {
        {2, 6, 7}, {2, 7, 3},  // +Y (top, walkable)
        {0, 1, 5}, {0, 5, 4},  // -Y
        {1, 3, 7}, {1, 7, 5},  // +X
        {0, 4, 6}, {0, 6, 2},  // -X
        {4, 5, 7}, {4, 7, 6},  // +Z
        {0, 2, 3}, {0, 3, 1},  // -Z
    };
    // The face table counts corners from 0, so base shifts it past the vertices already stored:
    // with 8 present, the face {2, 6, 7} becomes 10, 14, 15.
    for (auto& f : faces) indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2]});
}

float NavPath::Length() const {
    float total = 0.0f;
    // Starting at 1 gives 0 for a path with no corner or just one. Corners (0,0,0), (3,0,0),
    // (3,0,4) add up to 3 + 4 = 7.
    for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
    return total;
}

const NavBuildResult& NavDataCache::Get(const std::string& templateName, const GeometrySource& geometry,
                                        const NavBuildSettings& settings) {
    // The name alone is the key: on a hit, geometry and settings are ignored, so other settings
    // for the same level need another name or a Clear first.
    auto it = results_.find(templateName);
    if (it != results_.end()) return it->second;
    // An empty std::function would throw when called, so it is turned into an error result, which
    // is cached like any other.
    NavBuildResult result = geometry ? BuildNavigationData(templateName, geometry(), settings)
                                     : NavBuildResult{nullptr, fmt::format("navigation data for level \"{}\": no "
                                                                           "geometry source", templateName)};
    // Map nodes do not move, so the returned reference survives later insertions and ends with
    // Clear.
    return results_.emplace(templateName, std::move(result)).first->second;
}

// Never builds. Null means Get has not stored this name yet; a non-null result may still hold a
// failed build.
const NavBuildResult* NavDataCache::Find(const std::string& templateName) const {
    auto it = results_.find(templateName);
    return it == results_.end() ? nullptr : &it->second;
}

namespace checks {

std::string Geometry(const NavGeometry& g) {
    // Must come first, since zero indices would pass the multiple-of-three test below.
    if (g.indices.empty() || g.vertices.empty()) return "no triangles";
    if (g.indices.size() % 3 != 0)
        return fmt::format("{} indices is not a whole number of triangles", g.indices.size());
    for (size_t i = 0; i < g.indices.size(); ++i)
        if (g.indices[i] >= g.vertices.size())
            return fmt::format("index {} is {}, past the {} vertices", i, g.indices[i], g.vertices.size());
    for (size_t i = 0; i < g.vertices.size(); ++i)
        if (!std::isfinite(g.vertices[i].x) || !std::isfinite(g.vertices[i].y) || !std::isfinite(g.vertices[i].z))
            return fmt::format("vertex {} is not a finite number", i);
    return {};
}

std::string Settings(const NavBuildSettings& s) {
    // The negated comparisons also reject NaN, which makes every comparison false.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0)) return "cell size and cell height must be above 0";
    if (!(s.agentHeight > 0) || !(s.agentRadius >= 0) || !(s.agentMaxClimb >= 0))
        return "agent height must be above 0, radius and climb at least 0";
    if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90)) return "agent slope must be in [0, 90)";
    if (s.vertsPerPoly < 3 || s.vertsPerPoly > kVertsPerPolygonMax) return "vertices per polygon must be in [3, 6]";
    return {};
}

bool Placement(const NavigationData& data, const Vec3& position, const Quat& rotation) {
    constexpr float kWorldHalfSize = NavigationSystem::kWorldHalfSize;
    // Tested before the corners because default bounds are all zero and would pass the range
    // check.
    if (data.tileData().empty()) {
        Log::Error("AddNavigationData: navigation data \"{}\" holds no mesh; build it with BuildNavigationData",
                   data.name());
        return false;
    }
    // Bit 0 picks x and bit 2 picks z, so i = 4 is min x, max z. Height can stay 0 because a turn
    // about +Y does not let it shift x or z.
    for (int i = 0; i < 8; ++i) {
        Vec3 local((i & 1) ? data.boundsMax().x : data.boundsMin().x, 0.0f,
                   (i & 2) ? data.boundsMax().z : data.boundsMin().z);
        Vec3 w = position + rotation * local;
        // The limit itself is refused, and so is NaN. An unturned level reaching x = 20, placed at
        // x = 49990, ends at 50010 and fails.
        if (!(std::abs(w.x) < kWorldHalfSize && std::abs(w.z) < kWorldHalfSize)) {
            Log::Error("AddNavigationData: \"{}\" at ({}, {}, {}) reaches outside +-{} units of the origin; place "
                       "levels nearer to it", data.name(), position.x, position.y, position.z, kWorldHalfSize);
            return false;
        }
    }
    return true;
}

}  // namespace checks

}  // namespace engine::nav
