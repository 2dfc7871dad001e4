#pragma once
// NavAgent: a component that walks its object over the navigation meshes of its world with
// the crowd of the NavigationSystem (path planning, steering, avoidance of other agents).
// See engine/nav/nav.h for the manual.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/nav/NavigationSystem.h"

namespace engine::nav {

// The settings of a newly added agent. The default speed of 6 units/s is meant to be scaled by
// the game's AI (x 1.5 gives 9).
struct NavAgentDef {
    float speed = 6.0f;             // top speed, units per second [>= 0]
    float angularSpeed = 120.0f;    // turn rate of the object when updateRotation, degrees per second
    float acceleration = 20.0f;     // units per second squared [> 0]; 10000 makes velocity changes immediate
    float stoppingDistance = 0.0f;  // stops this far (units, along the path) before the destination
    float radius = 0.5f;            // units, for avoiding other agents (the mesh itself keeps its build radius from walls)
    float height = 2.0f;            // units
    bool updateRotation = true;     // turn the object toward its velocity
};

class NavAgent : public Component, public NavAgentDef {
public:
    NavAgent() = default;
    explicit NavAgent(const NavAgentDef& def) : NavAgentDef(def) {}
    ~NavAgent() override;

    // A stopped agent keeps still (velocity zero) but keeps its path and destination; it
    // walks on when the flag is cleared.
    bool isStopped = false;

    // Plans a path to the mesh point nearest to target (searched within the crowd's
    // destinationExtents). False, with nothing changed, when the agent is not on a mesh or
    // nothing walkable is near target. pathPending is true until the path is known.
    bool SetDestination(const Vec3& target);
    // The point it walks to (on the mesh); its own position until a destination is set.
    const Vec3& destination() const { return destination_; }
    // Forgets the path: hasPath false, remainingDistance 0; the agent slows to a halt.
    void ResetPath();

    // A path is being planned (right after SetDestination, or while the planner is busy).
    bool pathPending() const;
    // The agent follows a path (also while stopped). False once it has arrived.
    bool hasPath() const;
    // Units along the path to its end; the straight distance while the path is pending; 0
    // without a path and after arriving (or at most stoppingDistance when that is set).
    // Computed when asked, at most once per update.
    float remainingDistance() const;
    // The straight distance from the agent to where remainingDistance ends: never more than
    // remainingDistance, and cheap (no walk along the corridor).
    float straightDistanceToEnd() const;

    // World units per second, as moved in the last update; zero when stopped or arrived.
    const Vec3& velocity() const { return velocity_; }
    // Replaces the current velocity; steering goes on from it in the next update.
    void SetVelocity(const Vec3& velocity);

    // Moves the agent (and its object) at once to the mesh point nearest to position; keeps
    // its destination (re-planned). False when no mesh is near.
    bool Warp(const Vec3& position);

    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    // The instance it stands on; null when off every mesh.
    NavInstance instance() const;

    void OnEnable() override;
    void OnDisable() override;
    void AppendStateHash(StateHasher& hasher) const override;

private:
    friend class NavigationSystem;
    friend struct NavigationSystem::Impl;
    enum class PathState : uint8_t { None, Queued, Planned, Arrived, Failed };

    NavigationSystem* system_ = nullptr;  // set while enabled
    int crowdIndex_ = -1;
    PathState path_ = PathState::None;
    uint64_t destinationRef_ = 0;
    Vec3 destination_{0.0f};
    Vec3 velocity_{0.0f};
    Vec3 lastWritten_{0.0f};     // object position after the last update, to notice moves by others
    float arrivedRemaining_ = 0.0f;
    mutable float remainingCache_ = 0.0f;
    mutable uint64_t remainingStamp_ = 0;  // update count when remainingCache_ was computed (0 = never)
    uint64_t order_ = 0;          // registration order, for a fixed update order
    bool warnedOffMesh_ = false;
};

}  // namespace engine::nav
