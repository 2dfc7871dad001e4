#pragma once
// engine/nav: navigation meshes and the agents that walk on them (Recast, Detour, DetourCrowd).
//
// What it does
//   - Builds navigation data from a level's walkable geometry (triangles in the level's local
//     space) with one set of build settings (NavBuildSettings: cell size, agent radius, height,
//     climb, slope, ...). NavDataCache keeps the result per level template name. Empty or
//     degenerate geometry gives an error naming the level, never a crash.
//   - NavigationSystem (a WorldSystem) places copies of that data in the world:
//     AddNavigationData(data, position, rotation) returns a NavInstance handle (id +
//     generation) that IsValid tests and RemoveNavigationData removes (twice is harmless).
//     Up to 32 instances live at once (a level and the next one 40 units further on).
//   - Queries over all live instances: SamplePosition (nearest mesh point), CalculatePath,
//     Raycast along the mesh, CalculateTriangulation (world-space vertices and indices).
//   - NavAgent (component): destination, speed, angularSpeed, acceleration, stoppingDistance,
//     radius, height, isStopped, velocity (settable), pathPending, hasPath,
//     remainingDistance, updateRotation, Warp, and the instance it stands on. Defaults live
//     in NavAgentDef. In the Navigation phase the system hands at most
//     maxPathRequestsPerUpdate new destinations to the planner, updates the crowd, then moves
//     every agent's object (position on the mesh; heading toward the velocity at angularSpeed
//     when updateRotation).
//   - Arrival reads as on a phone engine: after SetDestination pathPending is true until the
//     path is known; an agent that reaches its end snaps onto it and stops: hasPath false,
//     remainingDistance 0 (or at most stoppingDistance), velocity exactly zero. So both
//     "!pathPending() && remainingDistance() <= stoppingDistance" and
//     "velocity() == 0" work as arrival tests.
//   - NavigationSystem::DrawDebug draws the meshes' polygon edges and the agents' ways into a
//     render::DebugDraw (the debug overlay).
//   - Same inputs, same motion: game time only, agents updated in the order they were enabled.
//
// What it does not
//   - No off-mesh links, jumps, area costs or dynamic obstacles; instances never connect to
//     each other (an agent stays on the instance it stands on).
//   - A disabled agent, or one on an inactive object, leaves the crowd and forgets its path.
//   - Nothing moves while game time is paused (deltaTime 0).
//
// Back ends (one is built, chosen by CMakeLists.txt; the headers and NavShared.cpp are common)
//   engine/nav/detour  Recast, Detour and DetourCrowd: the desktop, the tests, the benchmarks.
//   engine/nav/web     the browser: the npm build of the same library (WebAssembly), loaded by
//                      the page (web/nav/hs-nav.js) and called through EM_JS. Each placed copy
//                      is built again where it stands; the crowd's state comes back in one copy
//                      per update. bin/nav-tests.html runs tests/engine/nav on it.
//
//   auto built = nav::BuildNavigationData("Level_01", geometry);       // or dataCache().Get(...)
//   auto& navigation = nav::NavigationSystem::Of(world);
//   nav::NavInstance level = navigation.AddNavigationData(*built.data, {0, 0, 40});
//   auto& agent = walker.AddComponent<nav::NavAgent>(nav::NavAgentDef{.radius = 0.1f});
//   agent.SetDestination({3, 0, 45});                 // later: navigation.RemoveNavigationData(level)
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationData.h"
#include "engine/nav/NavigationSystem.h"
