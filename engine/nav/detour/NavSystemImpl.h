#pragma once
// Internal to engine/nav: the Detour objects behind a NavigationSystem.
#include <deque>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"

namespace engine::nav {

struct NavigationSystem::Impl {
    static constexpr int kMaxPath = 256;  // polygons in a path corridor

    struct Slot {
        uint32_t generation = 1;
        bool live = false;
        dtTileRef tile = 0;
    };

    NavigationSystem& owner;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;  // for the public queries and agent bookkeeping
    dtCrowd* crowd = nullptr;
    int crowdCapacity = 0;
    dtQueryFilter filter;
    std::vector<Slot> slots;
    std::vector<NavAgent*> agents;     // registration order
    std::deque<NavAgent*> requests;    // destinations waiting for the planner, oldest first
    std::vector<Vec3> heldPositions;   // per agents[i]: where a stopped agent must stay
    uint64_t updateCount = 1;
    uint64_t nextOrder = 1;
    // Scratch for queries (no allocation per call).
    mutable std::vector<dtPolyRef> polys;
    mutable std::vector<float> straight;
    mutable std::vector<unsigned char> straightFlags;

    explicit Impl(NavigationSystem& owner);
    ~Impl();

    // Nearest mesh point inside the box of half size extents around p, or 0.
    dtPolyRef Nearest(const Vec3& p, const Vec3& extents, Vec3& onMesh) const;
    NavInstance InstanceOfPoly(dtPolyRef ref) const;
    float PathLength(const Vec3& from, const dtPolyRef* path, int count, const Vec3& to) const;

    void EnsureCrowd();
    void RebuildCrowd(int capacity);
    void ApplyCrowdSettings();
    dtCrowdAgentParams ParamsOf(const NavAgent& agent) const;

    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    bool Place(NavAgent& agent, const Vec3& position);
    void LeaveCrowd(NavAgent& agent);
    void DropRequest(NavAgent& agent);
    void Update(float dt);
    void FinishAgent(NavAgent& agent, float dt, const Vec3& before);
};

}  // namespace engine::nav
