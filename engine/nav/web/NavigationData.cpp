// Navigation data on the web: the same checks and Recast configuration as the desktop build,
// the build itself in the page's library (hs-nav.js). The data keeps the level's geometry: each
// placed copy is built again where it stands (the library's tiles cannot be moved in place).
#include "engine/nav/NavChecks.h"
#include "engine/nav/NavigationData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <spdlog/fmt/fmt.h>

#include "engine/nav/web/NavSystemImpl.h"

namespace engine::nav {

namespace {

// Bounds of the voxel grid a build may make (16.8 million cells is far beyond any level).
constexpr double kMaxGridSide = 8192;
constexpr double kMaxGridCells = 4096.0 * 4096.0;
constexpr int kSpanMaxHeight = (1 << 13) - 1;  // Recast's tallest span, in cells
constexpr int kBuildConfigSize = 24;

std::string StepError(int code, const NavGeometry& g, const NavBuildSettings& s) {
    switch (code) {
        case -1: return "out of memory for the height field";
        case -2: return fmt::format("none of the {} triangles faces up (walkable triangles need (b - a) x (c - a) "
                                    "pointing to +Y)", g.triangleCount());
        case -3: return "rasterising failed";
        case -4: return "compacting failed";
        case -5: return "eroding failed";
        case -6: return "distance field failed";
        case -7: return "regions failed";
        case -8: return "contours failed";
        case -9: return fmt::format("no walkable area is left (floors narrower than {} units or lower than {} under "
                                    "a ceiling, or islands under {} cells across)",
                                    2 * s.agentRadius, s.agentHeight, s.regionMinSize);
        case -10: return "polygons failed";
        case -11: return "height detail failed";
        case -12: return "no walkable polygons";
        case -13: return "too many vertices for one tile";
        default: return "Detour could not pack the polygons";
    }
}

}  // namespace

namespace web {

int BuildTile(const std::string& level, const NavGeometry& g, const NavBuildSettings& s, std::string& error) {
    (void)level;
    if (std::string bad = checks::Geometry(g); !bad.empty()) return error = bad, 0;
    if (std::string bad = checks::Settings(s); !bad.empty()) return error = bad, 0;
    Vec3 lo = g.vertices.front(), hi = lo;
    for (const Vec3& v : g.vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
    float bmin[3] = {lo.x, lo.y, lo.z}, bmax[3] = {hi.x, hi.y, hi.z};
    // Span tops are rounded up to the next cell boundary; starting the grid just under one
    // cell below the lowest point puts floors at whole cell heights above it exactly on
    // their real height instead of up to one cell above it.
    bmin[1] -= s.cellHeight * 0.99f;
    bmax[1] += s.cellHeight;
    if (bmax[0] - bmin[0] < s.cellSize * 3 || bmax[2] - bmin[2] < s.cellSize * 3)
        return error = fmt::format("geometry is {:.3g} x {:.3g} units across, too small to walk on",
                                   bmax[0] - bmin[0], bmax[2] - bmin[2]),
               0;
    const float cs = s.cellSize, ch = s.cellHeight;
    // Sized in doubles first: a grid beyond int (or beyond memory) is refused, not overflowed.
    const double cellsX = (double(bmax[0]) - bmin[0]) / cs, cellsZ = (double(bmax[2]) - bmin[2]) / cs;
    if (!(cellsX <= kMaxGridSide && cellsZ <= kMaxGridSide && cellsX * cellsZ <= kMaxGridCells) ||
        (bmax[1] - bmin[1]) / ch > kSpanMaxHeight)
        return error = fmt::format("geometry of {:.0f} x {:.0f} cells is too large for cell size {} (at most {} "
                                   "cells a side and {} in all)",
                                   cellsX, cellsZ, cs, kMaxGridSide, kMaxGridCells),
               0;
    // The grid size the way Recast computes it (rcCalcGridSize).
    const int width = static_cast<int>((bmax[0] - bmin[0]) / cs + 0.5f);
    const int height = static_cast<int>((bmax[2] - bmin[2]) / cs + 0.5f);
    const std::array<float, kBuildConfigSize> cfg = {
        cs, ch, s.agentMaxSlope,
        static_cast<float>(static_cast<int>(std::ceil(s.agentHeight / ch))),    // walkableHeight
        static_cast<float>(static_cast<int>(std::floor(s.agentMaxClimb / ch))), // walkableClimb
        static_cast<float>(static_cast<int>(std::ceil(s.agentRadius / cs))),    // walkableRadius
        static_cast<float>(static_cast<int>(s.edgeMaxLength / cs)),             // maxEdgeLen
        s.edgeMaxError,
        static_cast<float>(static_cast<int>(s.regionMinSize * s.regionMinSize)),
        static_cast<float>(static_cast<int>(s.regionMergeSize * s.regionMergeSize)),
        static_cast<float>(s.vertsPerPoly),
        s.detailSampleDistance < 0.9f ? 0.0f : cs * s.detailSampleDistance,
        ch * s.detailSampleMaxError,
        bmin[0], bmin[1], bmin[2], bmax[0], bmax[1], bmax[2],
        static_cast<float>(width), static_cast<float>(height),
        s.agentHeight, s.agentRadius, s.agentMaxClimb,
    };
    const int handle = hs_nav_build(&g.vertices[0].x, static_cast<int>(g.vertices.size()), g.indices.data(),
                                    g.triangleCount(), cfg.data());
    if (handle <= 0) return error = StepError(handle, g, s), 0;
    return handle;
}

NavGeometry ReadGeometry(const std::vector<unsigned char>& bytes) {
    NavGeometry g;
    uint32_t counts[2] = {0, 0};
    if (bytes.size() < sizeof counts) return g;
    std::memcpy(counts, bytes.data(), sizeof counts);
    g.vertices.resize(counts[0]);
    g.indices.resize(counts[1]);
    std::memcpy(g.vertices.data(), bytes.data() + sizeof counts, counts[0] * sizeof(Vec3));
    std::memcpy(g.indices.data(), bytes.data() + sizeof counts + counts[0] * sizeof(Vec3), counts[1] * sizeof(uint32_t));
    return g;
}

}  // namespace web

struct NavBuilder {
    static NavBuildResult Build(const std::string& level, const NavGeometry& g, const NavBuildSettings& s) {
        std::string error;
        const int handle = web::BuildTile(level, g, s, error);
        if (!handle) return NavBuildResult{nullptr, fmt::format("navigation data for level \"{}\": {}", level, error)};
        float info[7];
        hs_nav_built_info(handle, info);
        hs_nav_drop_built(handle);
        auto data = std::make_shared<NavigationData>();
        data->name_ = level;
        data->settings_ = s;
        data->polygonCount_ = static_cast<int>(info[0]);
        data->boundsMin_ = Vec3(info[1], info[2], info[3]);
        data->boundsMax_ = Vec3(info[4], info[5], info[6]);
        const uint32_t counts[2] = {static_cast<uint32_t>(g.vertices.size()), static_cast<uint32_t>(g.indices.size())};
        auto& bytes = data->tile_;
        bytes.resize(sizeof counts + g.vertices.size() * sizeof(Vec3) + g.indices.size() * sizeof(uint32_t));
        std::memcpy(bytes.data(), counts, sizeof counts);
        std::memcpy(bytes.data() + sizeof counts, g.vertices.data(), g.vertices.size() * sizeof(Vec3));
        std::memcpy(bytes.data() + sizeof counts + g.vertices.size() * sizeof(Vec3), g.indices.data(),
                    g.indices.size() * sizeof(uint32_t));
        return NavBuildResult{std::move(data), {}};
    }
};

NavBuildResult BuildNavigationData(const std::string& levelName, const NavGeometry& geometry,
                                   const NavBuildSettings& settings) {
    return NavBuilder::Build(levelName, geometry, settings);
}

}  // namespace engine::nav
