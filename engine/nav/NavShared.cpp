// The parts of engine/nav that do not depend on the back end (Detour on the desktop, the
// browser's in engine/nav/web): geometry input, the per-level data cache, path lengths.
#include <spdlog/fmt/fmt.h>

#include "engine/nav/NavigationData.h"
#include "engine/nav/NavigationSystem.h"

namespace engine::nav {

void NavGeometry::AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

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
    for (auto& f : faces) indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2]});
}

float NavPath::Length() const {
    float total = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
    return total;
}

const NavBuildResult& NavDataCache::Get(const std::string& templateName, const GeometrySource& geometry,
                                        const NavBuildSettings& settings) {
    auto it = results_.find(templateName);
    if (it != results_.end()) return it->second;
    NavBuildResult result = geometry ? BuildNavigationData(templateName, geometry(), settings)
                                     : NavBuildResult{nullptr, fmt::format("navigation data for level \"{}\": no "
                                                                           "geometry source", templateName)};
    return results_.emplace(templateName, std::move(result)).first->second;
}

const NavBuildResult* NavDataCache::Find(const std::string& templateName) const {
    auto it = results_.find(templateName);
    return it == results_.end() ? nullptr : &it->second;
}

}  // namespace engine::nav
