/*
 * Turns a level's triangles into one packed Detour tile. Geometry and settings are checked first;
 * then the Recast steps run in a fixed order, each working on what earlier ones left in
 * Heightfields, from voxels through regions and contours to polygons with height detail. The first
 * failure ends the build with a message naming the level and no data. On success the
 * NavigationData owns a copy of the tile, still in the space of the input geometry, with bounds
 * read back from its vertices.
 */
#include "engine/nav/NavChecks.h"
#include "engine/nav/NavigationData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <Recast.h>
#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>

#include <spdlog/fmt/fmt.h>

#include "engine/nav/detour/NavInternal.h"

namespace engine::nav {

static_assert(DT_VERTS_PER_POLYGON == checks::kVertsPerPolygonMax, "the shared check names Detour's polygon limit");

namespace {

// Bounds of the voxel grid a build may make (16.8 million cells is far beyond any level).
constexpr double kMaxGridSide = 8192;
// The side limit alone would not do: 8192 by 2048 cells just passes, while 8192 by 8192 is refused
// although each side is allowed.
constexpr double kMaxGridCells = 4096.0 * 4096.0;

// Collects Recast's own error messages so a failed step can say why.
class BuildContext : public rcContext {
public:
    // Passing true turns logging on; without it rcContext would not call doLog.
    BuildContext() : rcContext(true) {}
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // A later error replaces an earlier one. The length is kept from going negative before it
        // becomes a size_t, where it would turn huge.
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(std::max(0, len)));
    }
};

// Owns the intermediate Recast objects, so that each early return in Build frees what was made up
// to then. Pointers not yet filled are null, which the free functions accept.
struct Heightfields {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* compact = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* mesh = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~Heightfields() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(mesh);
        rcFreePolyMeshDetail(detail);
    }
};

}  // namespace

struct NavBuilder {
    static NavBuildResult Build(const std::string& level, const NavGeometry& g, const NavBuildSettings& s) {
        auto fail = [&](const std::string& why) {
            return NavBuildResult{nullptr, fmt::format("navigation data for level \"{}\": {}", level, why)};
        };
        if (std::string bad = checks::Geometry(g); !bad.empty()) return fail(bad);
        if (std::string bad = checks::Settings(s); !bad.empty()) return fail(bad);

        // Recast reads the vertices as one run of floats, three to a vertex, so this relies on
        // Vec3 being tightly packed.
        const float* verts = &g.vertices[0].x;
        const int nv = static_cast<int>(g.vertices.size());
        const int nt = g.triangleCount();
        std::vector<int> tris(g.indices.begin(), g.indices.end());

        float bmin[3], bmax[3];
        rcCalcBounds(verts, nv, bmin, bmax);
        // Span tops are rounded up to the next cell boundary; starting the grid just under one
        // cell below the lowest point puts floors at whole cell heights above it exactly on
        // their real height instead of up to one cell above it.
        bmin[1] -= s.cellHeight * 0.99f;
        // Leaves room above the highest point for a span top that is rounded up.
        bmax[1] += s.cellHeight;
        if (bmax[0] - bmin[0] < s.cellSize * 3 || bmax[2] - bmin[2] < s.cellSize * 3)
            return fail(fmt::format("geometry is {:.3g} x {:.3g} units across, too small to walk on",
                                    bmax[0] - bmin[0], bmax[2] - bmin[2]));

        rcConfig cfg{};
        cfg.cs = s.cellSize;
        cfg.ch = s.cellHeight;
        cfg.walkableSlopeAngle = s.agentMaxSlope;
        // Agent sizes become whole cells, rounded to the strict side: height and radius up, climb
        // down. With cellHeight 0.25, a height of 1.9 gives 8 cells and a climb of 0.6 gives 2;
        // with cellSize 0.3, a radius of 0.5 gives 2.
        cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
        cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
        cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
        cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
        cfg.maxSimplificationError = s.edgeMaxError;
        // The setting is the side of a square in cells, while Recast wants an area: 8 becomes 64
        // cells.
        cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
        cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
        cfg.maxVertsPerPoly = s.vertsPerPoly;
        // A distance of 0 tells Recast to add no sample points inside the polygons.
        cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : cfg.cs * s.detailSampleDistance;
        cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
        rcVcopy(cfg.bmin, bmin);
        rcVcopy(cfg.bmax, bmax);
        // Sized in doubles first: a grid beyond int (or beyond memory) is refused, not overflowed.
        const double cellsX = (double(bmax[0]) - bmin[0]) / cfg.cs, cellsZ = (double(bmax[2]) - bmin[2]) / cfg.cs;
        // Written as the negation of what is allowed, so that a NaN, which fails every comparison,
        // is refused as well. Height has its own limit, the highest cell a span can store.
        if (!(cellsX <= kMaxGridSide && cellsZ <= kMaxGridSide && cellsX * cellsZ <= kMaxGridCells) ||
            (bmax[1] - bmin[1]) / cfg.ch > RC_SPAN_MAX_HEIGHT)
            return fail(fmt::format("geometry of {:.0f} x {:.0f} cells is too large for cell size {} (at most {} cells a "
                                    "side and {} in all)",
                                    cellsX, cellsZ, cfg.cs, kMaxGridSide, kMaxGridCells));
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

        BuildContext ctx;
        Heightfields hf;
        // Gives an empty string on success, otherwise the step's text with Recast's last error
        // added if there is one. Callers keep it in err and leave Build when it is not empty.
        auto step = [&](bool ok, const char* what) {
            return ok ? std::string() : std::string(what) + (ctx.lastError.empty() ? "" : ": " + ctx.lastError);
        };
        std::string err;

        hf.solid = rcAllocHeightfield();
        if (!hf.solid || !rcCreateHeightfield(&ctx, *hf.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
            return fail(step(false, "out of memory for the height field"));
        // Starts at 0, meaning not walkable, because rcMarkWalkableTriangles writes only the
        // entries of triangles it accepts.
        std::vector<unsigned char> areas(static_cast<size_t>(nt), 0);
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris.data(), nt, areas.data());
        if (std::none_of(areas.begin(), areas.end(), [](unsigned char a) { return a != 0; }))
            return fail(fmt::format("none of the {} triangles faces up (walkable triangles need (b - a) x (c - a) "
                                    "pointing to +Y)", nt));
        if (!(err = step(rcRasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(), nt, *hf.solid,
                                              cfg.walkableClimb),
                         "rasterising failed")).empty())
            return fail(err);
        // The order matters: this filter makes low obstacles within the climb height walkable, and
        // the next two then take away ledges and places without headroom, including any it has
        // just added.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf.solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf.solid);

        hf.compact = rcAllocCompactHeightfield();
        if (!hf.compact) return fail("out of memory for the compact height field");
        if (!(err = step(rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.solid, *hf.compact),
                         "compacting failed")).empty())
            return fail(err);
        // Pulls the walkable area in by the agent's radius, so that the agent's centre may go
        // right up to a polygon edge. It has to happen before regions are formed from that area.
        if (!(err = step(rcErodeWalkableArea(&ctx, cfg.walkableRadius, *hf.compact), "eroding failed")).empty())
            return fail(err);
        // Regions are grown from the distance field, so it must exist first. If it fails, the ||
        // skips the regions and err keeps the message of the step that failed.
        if (!(err = step(rcBuildDistanceField(&ctx, *hf.compact), "distance field failed")).empty() ||
            !(err = step(rcBuildRegions(&ctx, *hf.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea),
                         "regions failed")).empty())
            return fail(err);

        hf.contours = rcAllocContourSet();
        if (!hf.contours) return fail("out of memory for contours");
        if (!(err = step(rcBuildContours(&ctx, *hf.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *hf.contours),
                         "contours failed")).empty())
            return fail(err);
        // Having no contours is not an error to Recast, so the empty result has to be caught here.
        if (hf.contours->nconts == 0)
            return fail(fmt::format("no walkable area is left (floors narrower than {} units or lower than {} "
                                    "under a ceiling, or islands under {} cells across)",
                                    2 * s.agentRadius, s.agentHeight, s.regionMinSize));

        hf.mesh = rcAllocPolyMesh();
        if (!hf.mesh) return fail("out of memory for polygons");
        if (!(err = step(rcBuildPolyMesh(&ctx, *hf.contours, cfg.maxVertsPerPoly, *hf.mesh), "polygons failed")).empty())
            return fail(err);
        hf.detail = rcAllocPolyMeshDetail();
        if (!hf.detail) return fail("out of memory for height detail");
        if (!(err = step(rcBuildPolyMeshDetail(&ctx, *hf.mesh, *hf.compact, cfg.detailSampleDist,
                                                cfg.detailSampleMaxError, *hf.detail),
                         "height detail failed")).empty())
            return fail(err);
        if (hf.mesh->npolys == 0) return fail("no walkable polygons");
        // Polygons store vertex indices in 16 bits, and 0xffff is Recast's mark for an unused
        // corner.
        if (hf.mesh->nverts >= 0xffff) return fail(fmt::format("{} vertices is too many for one tile", hf.mesh->nverts));

        for (int i = 0; i < hf.mesh->npolys; ++i) {
            // The crowd's filter admits only polygons with kWalkFlag. The flag is set before the
            // next line renumbers the area, as both test for RC_WALKABLE_AREA.
            hf.mesh->flags[i] = hf.mesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
            if (hf.mesh->areas[i] == RC_WALKABLE_AREA) hf.mesh->areas[i] = kGroundArea;
        }

        dtNavMeshCreateParams params{};
        params.verts = hf.mesh->verts;
        params.vertCount = hf.mesh->nverts;
        params.polys = hf.mesh->polys;
        params.polyAreas = hf.mesh->areas;
        params.polyFlags = hf.mesh->flags;
        params.polyCount = hf.mesh->npolys;
        params.nvp = hf.mesh->nvp;
        params.detailMeshes = hf.detail->meshes;
        params.detailVerts = hf.detail->verts;
        params.detailVertsCount = hf.detail->nverts;
        params.detailTris = hf.detail->tris;
        params.detailTriCount = hf.detail->ntris;
        // These three are in world units, unlike the cell counts of the same names in cfg.
        params.walkableHeight = s.agentHeight;
        params.walkableRadius = s.agentRadius;
        params.walkableClimb = s.agentMaxClimb;
        rcVcopy(params.bmin, hf.mesh->bmin);
        rcVcopy(params.bmax, hf.mesh->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        // PlaceTile later refills this tree in place for each copy, so the tile must be packed
        // with room for its nodes.
        params.buildBvTree = true;
        unsigned char* out = nullptr;
        int outSize = 0;
        if (!dtCreateNavMeshData(&params, &out, &outSize)) return fail("Detour could not pack the polygons");

        auto data = std::make_shared<NavigationData>();
        data->name_ = level;
        data->settings_ = s;
        data->polygonCount_ = hf.mesh->npolys;
        // Copied into the data's own storage, so Detour's buffer can go back through dtFree at
        // once.
        data->tile_.assign(out, out + outSize);
        dtFree(out);
        TileView view(data->tile_.data());
        // Measured from the finished vertices, detail ones included, so the cells of padding added
        // to the grid's height above do not count.
        Vec3 lo(1e30f), hi(-1e30f);
        view.ForEachVertex([&](float* v) {
            lo = glm::min(lo, Vec3(v[0], v[1], v[2]));
            hi = glm::max(hi, Vec3(v[0], v[1], v[2]));
        });
        data->boundsMin_ = lo;
        data->boundsMax_ = hi;
        return NavBuildResult{std::move(data), {}};
    }
};

NavBuildResult BuildNavigationData(const std::string& levelName, const NavGeometry& geometry,
                                   const NavBuildSettings& settings) {
    return NavBuilder::Build(levelName, geometry, settings);
}

}  // namespace engine::nav
