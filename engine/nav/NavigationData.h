#pragma once
// Navigation data: the walkable area of one level, built by Recast from the level's geometry
// in the level's local space. Build it once per level template (NavDataCache), then place it
// in the world as often as needed with NavigationSystem::AddNavigationData.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"

namespace engine::nav {

// Triangles in the level's local space. Walkable triangles face up: (b - a) x (c - a) points
// to +Y, which is the counter-clockwise order of OpenGL front faces seen from above. Walls and
// other solid shapes may face any way; they only block.
struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;  // three per triangle, into vertices

    void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
    // An axis-aligned box (all six faces, outward): a floor slab, a wall, a pillar.
    void AddBox(const Vec3& center, const Vec3& size);
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

// How the walkable area is voxelised and simplified. Lengths in world units, angles in degrees.
struct NavBuildSettings {
    float cellSize = 0.1f;              // horizontal voxel size [> 0]
    float cellHeight = 0.1f;            // vertical voxel size [> 0]
    float agentHeight = 1.6f;           // clearance needed under ceilings
    float agentRadius = 0.3f;           // the walkable area keeps this far from walls
    float agentMaxClimb = 0.4f;         // highest step walked up or down
    float agentMaxSlope = 45.0f;        // steepest walkable slope [0, 90)
    float regionMinSize = 8.0f;         // islands smaller than this many cells across are dropped
    float regionMergeSize = 20.0f;      // regions smaller than this many cells across are merged
    float edgeMaxLength = 12.0f;        // longest polygon edge along walls
    float edgeMaxError = 1.3f;          // contour simplification, in cells
    int vertsPerPoly = 6;               // [3, 6]
    float detailSampleDistance = 6.0f;  // height detail sampling, in cells (0 turns it off)
    float detailSampleMaxError = 1.0f;  // height detail error, in cell heights
};

class NavigationData {
public:
    const std::string& name() const { return name_; }
    const NavBuildSettings& settings() const { return settings_; }
    int polygonCount() const { return polygonCount_; }
    // Bounds of the walkable surface in the level's local space.
    const Vec3& boundsMin() const { return boundsMin_; }
    const Vec3& boundsMax() const { return boundsMax_; }
    // The Detour tile in local space (placed copies are made from it).
    const std::vector<unsigned char>& tileData() const { return tile_; }

private:
    friend struct NavBuilder;
    std::string name_;
    NavBuildSettings settings_;
    int polygonCount_ = 0;
    Vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
    std::vector<unsigned char> tile_;
};

struct NavBuildResult {
    std::shared_ptr<const NavigationData> data;  // null when the build failed
    std::string error;                           // names the level and what is wrong
    explicit operator bool() const { return data != nullptr; }
};

// Builds the walkable area of a level. Never throws: empty, degenerate or non-finite
// geometry, or geometry without any walkable floor, gives an error naming the level.
// Costs tens of milliseconds for a 40 x 40 level; cache the result (NavDataCache).
NavBuildResult BuildNavigationData(const std::string& levelName, const NavGeometry& geometry,
                                   const NavBuildSettings& settings = {});

// Navigation data by level template name, built on first use. Failures are kept too, so a
// broken level reports the same error each time without rebuilding.
class NavDataCache {
public:
    using GeometrySource = std::function<NavGeometry()>;
    const NavBuildResult& Get(const std::string& templateName, const GeometrySource& geometry,
                              const NavBuildSettings& settings = {});
    const NavBuildResult* Find(const std::string& templateName) const;
    void Clear() { results_.clear(); }
    size_t size() const { return results_.size(); }

private:
    std::map<std::string, NavBuildResult> results_;
};

}  // namespace engine::nav
