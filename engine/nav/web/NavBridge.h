#pragma once
// Internal to engine/nav/web: the calls into the page's navigation library (web/nav/hs-nav.js,
// the npm build of Recast/Detour in WebAssembly). Defined with EM_JS in NavBridge.cpp. Polygon
// references are Detour's 32-bit ones; float outputs go to buffers of the caller.
#include <cstdint>

extern "C" {
// Data: a Recast build; cfg holds kBuildConfigSize floats (see NavigationData.cpp). Returns a
// handle (> 0) to the finished tile, or a negative step code.
int hs_nav_build(const float* verts, int vertexCount, const uint32_t* indices, int triangleCount, const float* cfg);
void hs_nav_built_info(int handle, float* out7);  // polygons, min (3), max (3)
void hs_nav_drop_built(int handle);

int hs_nav_create(int maxTiles, float worldHalfSize);
void hs_nav_destroy(int sys);
int hs_nav_add_tile(int sys, int handle, int layer);  // tile index, or -1; uses the handle up
void hs_nav_remove_tile(int sys, int layer);

uint32_t hs_nav_nearest(int sys, float x, float y, float z, float ex, float ey, float ez, float* out3);
int hs_nav_tile_of(int sys, uint32_t ref);
int hs_nav_path(int sys, uint32_t startRef, uint32_t endRef, const float* start3, const float* end3, float* out,
                int maxCorners);
float hs_nav_path_length(int sys, uint32_t fromRef, const float* from3, uint32_t toRef, const float* to3);
int hs_nav_raycast(int sys, uint32_t startRef, const float* start3, const float* to3, float* out4);
int hs_nav_triangles(int sys, int layer, float* vertsOrCounts, uint32_t* indices, int countsOnly);
// Polygon edges of a placed tile, each once: 7 floats each (ends, 1 between polygons / 0 on the
// rim). Returns the count; fills out unless countsOnly.
int hs_nav_edges(int sys, int layer, float* out, int countsOnly);

void hs_nav_crowd_init(int sys, int capacity, float maxAgentRadius);
int hs_nav_crowd_add(int sys, const float* pos3, const float* params9);
void hs_nav_crowd_params(int sys, int idx, const float* params9);
void hs_nav_crowd_remove(int sys, int idx);
int hs_nav_crowd_target(int sys, int idx, uint32_t ref, const float* pos3);
void hs_nav_crowd_reset(int sys, int idx);
// Position and velocity (NaN leaves one as it is); halt zeroes every velocity of the agent.
void hs_nav_crowd_set(int sys, int idx, float px, float py, float pz, float vx, float vy, float vz, int halt);
// The one call per frame: updates the crowd, then copies every slot's state into out.
void hs_nav_crowd_update(int sys, float dt, float* out, int slots);
// The same copy without an update (after the crowd was rebuilt or agents were placed).
void hs_nav_crowd_read(int sys, float* out, int slots);
}

void hs_nav_bridge_linked();

namespace engine::nav::web {

// One crowd slot in the read-back buffer (floats), as hs-nav.js writes it.
struct SlotLayout {
    static constexpr int kStride = 24;
    static constexpr int kActive = 0, kState = 1, kTargetState = 2, kCornerCount = 3, kLastCornerFlags = 4;
    static constexpr int kPosition = 5, kVelocity = 8, kCorners = 11;
    static constexpr int kMaxCorners = 4;
};

// DetourCrowd's states and flags, as numbers.
inline constexpr int kStateInvalid = 0;
inline constexpr int kTargetNone = 0, kTargetFailed = 1, kTargetValid = 2, kTargetRequesting = 3,
                     kTargetWaitingForQueue = 4, kTargetWaitingForPath = 5;
inline constexpr int kAnticipateTurns = 1, kObstacleAvoidance = 2, kSeparation = 4, kOptimizeVisibility = 8,
                     kOptimizeTopology = 16;
inline constexpr int kStraightPathEnd = 2;

}  // namespace engine::nav::web
