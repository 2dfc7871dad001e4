// Placing a copy of a level's tile in the world: every vertex moves, so the tile's bounds and
// its bounding-volume tree (quantised boxes relative to the tile's minimum corner) are rebuilt.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <DetourAlloc.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/nav/detour/NavInternal.h"

namespace engine::nav {
namespace {

// One polygon's box in quantised units. poly keeps the polygon's index while Subdivide reorders
// the items.
struct BvItem {
    unsigned short bmin[3], bmax[3];
    int poly;
};

// On a tie the lower axis wins: sizes 4, 7 and 7 give axis 1.
int LongestAxis(const unsigned short* lo, const unsigned short* hi) {
    int axis = 0;
    int best = hi[0] - lo[0];
    for (int a = 1; a < 3; ++a)
        if (hi[a] - lo[a] > best) best = hi[a] - lo[a], axis = a;
    return axis;
}

// Same layout as Detour's own tree: depth first, leaves hold the polygon index, inner nodes
// hold minus the number of nodes to skip.
void Subdivide(std::vector<BvItem>& items, int imin, int imax, int& cur, dtBVNode* nodes) {
    // Nodes are handed out depth first: this one takes index cur, and the two recursive calls fill
    // the ones right after it.
    const int icur = cur;
    dtBVNode& node = nodes[cur++];
    // Larger ranges split into two halves that each hold an item, so the recursion always ends
    // here.
    if (imax - imin == 1) {
        std::memcpy(node.bmin, items[imin].bmin, sizeof node.bmin);
        std::memcpy(node.bmax, items[imin].bmax, sizeof node.bmax);
        node.i = items[imin].poly;
        return;
    }
    for (int a = 0; a < 3; ++a) {
        node.bmin[a] = items[imin].bmin[a];
        node.bmax[a] = items[imin].bmax[a];
    }
    for (int i = imin + 1; i < imax; ++i)
        for (int a = 0; a < 3; ++a) {
            node.bmin[a] = std::min(node.bmin[a], items[i].bmin[a]);
            node.bmax[a] = std::max(node.bmax[a], items[i].bmax[a]);
        }
    const int axis = LongestAxis(node.bmin, node.bmax);
    // A stable sort keeps polygons with equal minimums in their order, so the tree does not depend
    // on the library's sorting method.
    std::stable_sort(items.begin() + imin, items.begin() + imax,
                     [axis](const BvItem& a, const BvItem& b) { return a.bmin[axis] < b.bmin[axis]; });
    const int split = imin + (imax - imin) / 2;
    Subdivide(items, imin, split, cur, nodes);
    Subdivide(items, split, imax, cur, nodes);
    // With three leaves the root uses nodes 0 to 4, cur ends at 5 and i becomes -5: a query that
    // misses the root's box skips 5 nodes, past the whole subtree.
    node.i = -(cur - icur);
}

// Lower bounds round down and upper bounds round up, so a box never gets smaller: 3.4 becomes 3 or
// 4. The clamp keeps the value within what an unsigned short can hold.
unsigned short Quantise(float v, bool up) {
    float q = up ? std::ceil(v) : std::floor(v);
    return static_cast<unsigned short>(std::clamp(q, 0.0f, 65535.0f));
}

// The boxes are measured from the header's bmin, so the header must already have the bounds of the
// moved vertices.
void RebuildBvTree(TileView& t) {
    const dtMeshHeader& h = *t.header;
    if (h.bvNodeCount == 0 || h.polyCount == 0) return;
    std::vector<BvItem> items(static_cast<size_t>(h.polyCount));
    const float q = h.bvQuantFactor;
    for (int p = 0; p < h.polyCount; ++p) {
        const dtPoly& poly = t.polys[p];
        Vec3 lo(1e30f), hi(-1e30f);
        for (int j = 0; j < poly.vertCount; ++j) {
            Vec3 v = ToVec3(&t.verts[poly.verts[j] * 3]);
            lo = glm::min(lo, v), hi = glm::max(hi, v);
        }
        const dtPolyDetail& pd = t.detailMeshes[p];
        // Detail vertices can lie above or below the polygon's own corners, so the box has to take
        // them in too.
        for (unsigned j = 0; j < pd.vertCount; ++j) {
            Vec3 v = ToVec3(&t.detailVerts[(pd.vertBase + j) * 3]);
            lo = glm::min(lo, v), hi = glm::max(hi, v);
        }
        BvItem& it = items[static_cast<size_t>(p)];
        it.poly = p;
        for (int a = 0; a < 3; ++a) {
            it.bmin[a] = Quantise((lo[a] - h.bmin[a]) * q, false);
            it.bmax[a] = Quantise((hi[a] - h.bmin[a]) * q, true);
        }
    }
    int cur = 0;
    Subdivide(items, 0, h.polyCount, cur, t.bvTree);
    t.header->bvNodeCount = cur;  // 2n - 1, the same count Detour's own tree has
}

}  // namespace

unsigned char* PlaceTile(const unsigned char* localTile, int size, const Vec3& position, const Quat& rotation,
                         int layer, unsigned int userId) {
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!data) return nullptr;
    std::memcpy(data, localTile, static_cast<size_t>(size));
    TileView t(data);
    // Turns the tile about its local origin first, then moves it.
    const Mat4 m = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
    Vec3 lo(1e30f), hi(-1e30f);
    t.ForEachVertex([&](float* v) {
        Vec3 w = Vec3(m * glm::vec4(v[0], v[1], v[2], 1.0f));
        v[0] = w.x, v[1] = w.y, v[2] = w.z;
        lo = glm::min(lo, w), hi = glm::max(hi, w);
    });
    dtMeshHeader& h = *t.header;
    for (int a = 0; a < 3; ++a) h.bmin[a] = lo[a], h.bmax[a] = hi[a];
    // Placed tiles all share grid cell (0, 0) and differ by layer, so each one in a mesh needs a
    // layer of its own; Detour finds tiles by these three numbers.
    h.x = 0;
    h.y = 0;
    h.layer = layer;
    h.userId = userId;
    RebuildBvTree(t);
    return data;
}

}  // namespace engine::nav
