#pragma once
// Internal to engine/nav/web: what a NavigationSystem keeps on the C++ side of the browser's
// navigation library (the meshes, the query and the crowd live in hs-nav.js, by system id).
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/nav/web/NavBridge.h"

namespace engine::nav {

namespace web {
// Builds the tile of geometry (already where it is placed) in the library; returns its handle,
// or 0 with error set.
int BuildTile(const std::string& level, const NavGeometry& geometry, const NavBuildSettings& settings,
              std::string& error);
// The geometry kept in NavigationData::tileData() on the web (placed copies are rebuilt from it).
NavGeometry ReadGeometry(const std::vector<unsigned char>& bytes);
}  // namespace web

struct NavigationSystem::Impl {
    static constexpr int kMaxPath = 256;
    using Params = std::array<float, 9>;  // as hs-nav.js reads them

    struct Slot {
        uint32_t generation = 1;
        bool live = false;
        int tileIndex = -1;  // the library's tile index while live
    };

    NavigationSystem& owner;
    int sys = 0;
    int crowdCapacity = 0;  // 0 = no crowd yet
    std::vector<Slot> slots;
    std::vector<NavAgent*> agents;     // registration order
    std::deque<NavAgent*> requests;    // destinations waiting for the planner, oldest first
    std::vector<Vec3> heldPositions;   // per agents[i]: where a stopped agent must stay
    // Per crowd slot: the state copied back after each update, the parameters last sent and
    // the instance (slot index) the agent was placed on.
    std::vector<float> state;
    std::vector<Params> sent;
    std::vector<int> placedOn;
    uint64_t updateCount = 1;
    uint64_t nextOrder = 1;
    mutable std::vector<float> scratch;

    explicit Impl(NavigationSystem& owner);
    ~Impl();

    float* At(int crowdIndex) { return &state[static_cast<size_t>(crowdIndex) * web::SlotLayout::kStride]; }
    const float* At(int crowdIndex) const {
        return &state[static_cast<size_t>(crowdIndex) * web::SlotLayout::kStride];
    }
    int TargetState(int crowdIndex) const { return static_cast<int>(At(crowdIndex)[web::SlotLayout::kTargetState]); }
    Vec3 PositionOf(int crowdIndex) const;

    // Nearest mesh point inside the box of half size extents around p, or 0.
    uint32_t Nearest(const Vec3& p, const Vec3& extents, Vec3& onMesh) const;
    NavInstance InstanceOfPoly(uint32_t ref) const;
    NavInstance InstanceOfSlot(int slot) const;

    void EnsureCrowd();
    void RebuildCrowd(int capacity);
    Params ParamsOf(const NavAgent& agent) const;
    void SendParams(int crowdIndex, const Params& params);

    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    bool Place(NavAgent& agent, const Vec3& position);
    bool RequestTarget(NavAgent& agent);
    void ResetTarget(int crowdIndex);
    void LeaveCrowd(NavAgent& agent);
    void DropRequest(NavAgent& agent);
    void Update(float dt);
    void FinishAgent(NavAgent& agent, float dt, const Vec3& before);
};

}  // namespace engine::nav
