#pragma once
// Internal to engine/nav: the layout of a Detour tile blob and placing a copy of one in the
// world. Includes Detour; keep it out of public headers.
#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include "engine/core/MathUtil.h"

namespace engine::nav {

inline constexpr unsigned short kWalkFlag = 1;
inline constexpr unsigned char kGroundArea = 1;

// Pointers into the sections of a tile blob made by dtCreateNavMeshData (the same order in
// which dtNavMesh::addTile reads it).
struct TileView {
    dtMeshHeader* header;
    float* verts;
    dtPoly* polys;
    dtPolyDetail* detailMeshes;
    float* detailVerts;
    unsigned char* detailTris;
    dtBVNode* bvTree;

    explicit TileView(unsigned char* data) {
        header = reinterpret_cast<dtMeshHeader*>(data);
        unsigned char* d = data + dtAlign4(sizeof(dtMeshHeader));
        verts = reinterpret_cast<float*>(d);
        d += dtAlign4(sizeof(float) * 3 * header->vertCount);
        polys = reinterpret_cast<dtPoly*>(d);
        d += dtAlign4(sizeof(dtPoly) * header->polyCount);
        d += dtAlign4(sizeof(dtLink) * header->maxLinkCount);
        detailMeshes = reinterpret_cast<dtPolyDetail*>(d);
        d += dtAlign4(sizeof(dtPolyDetail) * header->detailMeshCount);
        detailVerts = reinterpret_cast<float*>(d);
        d += dtAlign4(sizeof(float) * 3 * header->detailVertCount);
        detailTris = d;
        d += dtAlign4(sizeof(unsigned char) * 4 * header->detailTriCount);
        bvTree = reinterpret_cast<dtBVNode*>(d);
    }

    template <class F>
    void ForEachVertex(F&& f) {
        for (int i = 0; i < header->vertCount; ++i) f(&verts[i * 3]);
        for (int i = 0; i < header->detailVertCount; ++i) f(&detailVerts[i * 3]);
    }
};

// A copy of a local-space tile moved to position and turned by rotation, with its bounds and
// bounding-volume tree rebuilt, allocated with dtAlloc for dtNavMesh::addTile(DT_TILE_FREE_DATA).
unsigned char* PlaceTile(const unsigned char* localTile, int size, const Vec3& position, const Quat& rotation,
                         int layer, unsigned int userId);

inline Vec3 ToVec3(const float* v) { return Vec3(v[0], v[1], v[2]); }

}  // namespace engine::nav
