// The EM_JS bodies of NavBridge.h: each forwards to globalThis.hsNav (web/nav/hs-nav.js) with
// views of this module's heap, so the library reads and writes the caller's buffers in place.
#include "engine/nav/web/NavBridge.h"

#include <emscripten.h>

// Referenced by the NavigationSystem so the linker takes this file (and its EM_JS bodies) out
// of the static library.
void hs_nav_bridge_linked() {}

// Pointers arrive as byte addresses, while the heap views count 4-byte elements: address 4096
// becomes index 1024. Buffers must be 4-byte aligned. The views are passed anew on each call
// because memory growth replaces them, so the library must not keep one.
EM_JS(int, hs_nav_build, (const float* verts, int nv, const uint32_t* indices, int nt, const float* cfg), {
    return hsNav.build(HEAPF32, HEAPU32, verts >> 2, nv, indices >> 2, nt, cfg >> 2);
});
EM_JS(void, hs_nav_built_info, (int handle, float* out), { hsNav.builtInfo(handle, HEAPF32, out >> 2); });
// For a built tile that will not be placed; hs_nav_add_tile uses its handle up.
EM_JS(void, hs_nav_drop_built, (int handle), { hsNav.dropBuilt(handle); });

EM_JS(int, hs_nav_create, (int maxTiles, float worldHalf), { return hsNav.create(maxTiles, worldHalf); });
EM_JS(void, hs_nav_destroy, (int sys), { hsNav.destroy(sys); });
EM_JS(int, hs_nav_add_tile, (int sys, int handle, int layer), { return hsNav.addTile(sys, handle, layer); });
// Takes the layer given to hs_nav_add_tile, not the index that call returned.
EM_JS(void, hs_nav_remove_tile, (int sys, int layer), { hsNav.removeTile(sys, layer); });

EM_JS(uint32_t, hs_nav_nearest, (int sys, float x, float y, float z, float ex, float ey, float ez, float* out), {
    return hsNav.nearest(sys, x, y, z, ex, ey, ez, HEAPF32, out >> 2);
});
// WebAssembly hands 32-bit integers to JavaScript as signed, so reference 0x80000001 shows up
// there as -2147483647 with the same bits.
EM_JS(int, hs_nav_tile_of, (int sys, uint32_t ref), { return hsNav.tileOf(sys, ref); });
// The end points are read out before the library runs, so out may overlap them. It needs room for
// max corners.
EM_JS(int, hs_nav_path, (int sys, uint32_t sRef, uint32_t eRef, const float* s, const float* e, float* out, int max), {
    const F = HEAPF32, a = s >> 2, b = e >> 2;
    return hsNav.path(sys, sRef, eRef, F[a], F[a + 1], F[a + 2], F[b], F[b + 1], F[b + 2], F, out >> 2, max);
});
EM_JS(float, hs_nav_path_length, (int sys, uint32_t fromRef, const float* from, uint32_t toRef, const float* to), {
    const F = HEAPF32, a = from >> 2, b = to >> 2;
    return hsNav.pathLength(sys, fromRef, F[a], F[a + 1], F[a + 2], toRef, F[b], F[b + 1], F[b + 2]);
});
EM_JS(int, hs_nav_raycast, (int sys, uint32_t sRef, const float* s, const float* to, float* out), {
    const F = HEAPF32, a = s >> 2, b = to >> 2;
    return hsNav.raycast(sys, sRef, F[a], F[a + 1], F[a + 2], F[b], F[b + 1], F[b + 2], F, out >> 2);
});
// With countsOnly set, verts receives counts instead of vertices, so a caller can size both
// buffers before a second call.
EM_JS(int, hs_nav_triangles, (int sys, int layer, float* verts, uint32_t* indices, int countsOnly), {
    return hsNav.triangles(sys, layer, HEAPF32, verts >> 2, HEAPU32, indices >> 2, countsOnly);
});

// At 7 floats an edge, a count of 10 needs room for 70 floats in out.
EM_JS(int, hs_nav_edges, (int sys, int layer, float* out, int countsOnly), {
    return hsNav.edges(sys, layer, HEAPF32, out >> 2, countsOnly);
});

EM_JS(void, hs_nav_crowd_init, (int sys, int capacity, float maxRadius), { hsNav.crowdInit(sys, capacity, maxRadius); });
EM_JS(int, hs_nav_crowd_add, (int sys, const float* pos, const float* params), {
    const F = HEAPF32, a = pos >> 2;
    return hsNav.crowdAdd(sys, F[a], F[a + 1], F[a + 2], F, params >> 2);
});
EM_JS(void, hs_nav_crowd_params, (int sys, int idx, const float* params), {
    hsNav.crowdParams(sys, idx, HEAPF32, params >> 2);
});
EM_JS(void, hs_nav_crowd_remove, (int sys, int idx), { hsNav.crowdRemove(sys, idx); });
EM_JS(int, hs_nav_crowd_target, (int sys, int idx, uint32_t ref, const float* pos), {
    const F = HEAPF32, a = pos >> 2;
    return hsNav.crowdTarget(sys, idx, ref, F[a], F[a + 1], F[a + 2]);
});
EM_JS(void, hs_nav_crowd_reset, (int sys, int idx), { hsNav.crowdReset(sys, idx); });
// The values go over as plain numbers, so a NaN that means "keep" arrives intact.
EM_JS(void, hs_nav_crowd_set, (int sys, int idx, float px, float py, float pz, float vx, float vy, float vz, int halt), {
    hsNav.crowdSet(sys, idx, px, py, pz, vx, vy, vz, halt);
});
// out must hold slots * SlotLayout::kStride floats: 8 slots need 8 * 24 = 192.
EM_JS(void, hs_nav_crowd_update, (int sys, float dt, float* out, int slots), {
    hsNav.crowdUpdate(sys, dt, HEAPF32, out >> 2, slots);
});
// Needs the same buffer size as hs_nav_crowd_update, but advances no time.
EM_JS(void, hs_nav_crowd_read, (int sys, float* out, int slots), {
    hsNav.crowdRead(sys, HEAPF32, out >> 2, slots);
});
