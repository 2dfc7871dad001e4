#pragma once
// NavigationSystem: the navigation meshes placed in one world, the queries on them and the
// crowd that moves every NavAgent. See engine/nav/nav.h for the manual.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationData.h"

namespace engine::render { class DebugDraw; }

namespace engine::nav {

class NavAgent;

// A placed copy of navigation data. Plain value: copy it freely; test it with
// NavigationSystem::IsValid (false once removed, even if its slot is reused).
struct NavInstance {
    uint32_t id = 0;          // 0 = no instance
    uint32_t generation = 0;  // bumped each time the slot is freed
    bool IsNull() const { return id == 0; }
    friend bool operator==(const NavInstance&, const NavInstance&) = default;
};

struct NavHit {
    Vec3 position{0.0f};  // nearest point on the mesh, or where a ray stopped
    Vec3 normal{0.0f};    // Raycast: the wall's normal in the ground plane
    float distance = 0.0f;
    NavInstance instance;
};

enum class NavPathStatus { Invalid, Partial, Complete };

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners;  // start, turning points, end (world space)
    float Length() const;
};

// Vertices (world space) and triangle indices of every live instance.
struct NavTriangulation {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
};

enum class NavAvoidanceQuality { None, Low, Medium, Good, High };

// How the crowd steers. Changing them rebuilds the crowd (agents keep their positions and
// destinations); set them before a match, not every frame.
struct NavCrowdSettings {
    int initialCapacity = 64;       // agents; the crowd grows by doubling when full
    float maxAgentRadius = 1.0f;    // sizes the crowd's neighbour grid
    NavAvoidanceQuality avoidance = NavAvoidanceQuality::Good;
    float collisionQueryRange = 2.5f;    // units: neighbours and walls closer than this are avoided (at most 6 agents)
    float pathOptimizationRange = 12.0f; // units: look-ahead for shortcuts along the path
    float separationWeight = 2.0f;       // push between neighbouring agents (0 = none)
    bool anticipateTurns = true;
    bool optimizeVisibility = true;      // shortcut the next corners when visible (a ray per agent per update)
    bool optimizeTopology = true;        // re-search the corridor now and then (one agent per update)
    int maxPathRequestsPerUpdate = 16;   // new destinations handed to the path planner per update; the rest wait (pathPending)
    Vec3 placementExtents{1.0f, 2.0f, 1.0f};    // half box searched for the mesh under an agent (enable, Warp, teleport)
    Vec3 destinationExtents{4.0f, 8.0f, 4.0f};  // half box searched for the mesh near a destination
    float arrivalDistance = 0.05f;       // units: closer than this to the end of its path an agent snaps onto it and stops

    // Hundreds of agents: coarser avoidance sampling and a shorter neighbour range keep
    // 1,000 agents under 4 ms per update on one desktop core (about 5 ms with the defaults).
    static NavCrowdSettings ForLargeCrowds() {
        NavCrowdSettings s;
        s.avoidance = NavAvoidanceQuality::Medium;
        s.collisionQueryRange = 1.5f;
        return s;
    }
};

class NavigationSystem : public WorldSystem {
public:
    static constexpr int kMaxInstances = 32;
    // Instances must lie within this distance of the world origin along X and Z.
    static constexpr float kWorldHalfSize = 50000.0f;

    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;
    static NavigationSystem& Of(World& world) { return world.GetSystem<NavigationSystem>(); }

    // Built data by level template name (built on first use).
    NavDataCache& dataCache() { return cache_; }

    // Places a copy of the data at position, turned by rotation (about +Y; the walkable area
    // must stay level). Returns a null handle (and logs why) when the data is missing, the
    // instance limit is reached or the position is out of range.
    NavInstance AddNavigationData(const NavigationData& data, const Vec3& position,
                                  const Quat& rotation = Quat(1, 0, 0, 0));
    bool IsValid(NavInstance instance) const;
    // Removes a placed copy; agents standing on it leave the crowd until a mesh is under them
    // again. Removing a null, removed or unknown handle does nothing.
    void RemoveNavigationData(NavInstance instance);
    int instanceCount() const;

    // Nearest point of any live instance within maxDistance (units) of point.
    bool SamplePosition(const Vec3& point, float maxDistance, NavHit& hit) const;
    // Shortest path between the mesh points nearest to from and to (within destinationExtents).
    // Fills path.corners (reusing its storage); false when either end is off the mesh.
    bool CalculatePath(const Vec3& from, const Vec3& to, NavPath& path) const;
    // Walks a straight line along the mesh surface from the point on the mesh nearest to from.
    // True when a mesh edge stops it before to (hit = where, and the edge's normal); false
    // when the line reaches to (hit.position = to) or from is off the mesh (hit untouched).
    bool Raycast(const Vec3& from, const Vec3& to, NavHit& hit) const;
    // Triangles of all live instances in world space, in instance order (allocates).
    NavTriangulation CalculateTriangulation() const;
    void CalculateTriangulation(NavTriangulation& out) const;

    const NavCrowdSettings& crowdSettings() const { return settings_; }
    void SetCrowdSettings(const NavCrowdSettings& settings);
    // Agents registered (enabled NavAgents), on a mesh or not.
    int agentCount() const;

    // The debug overlay (NavDebugDraw.cpp): every polygon edge of the live meshes (the rim
    // brighter than the edges between polygons) and, per agent on a mesh with a path, its
    // way ahead: its next corners, then a cross on its destination. Nothing while the
    // DebugDraw is disabled.
    void DrawDebug(render::DebugDraw& draw) const;

    void RunPhase(FramePhase phase, World& world) override;
    void AppendStateHash(StateHasher& hasher) const override;

    struct Impl;

private:
    friend class NavAgent;
    World& world_;
    NavDataCache cache_;
    NavCrowdSettings settings_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::nav
