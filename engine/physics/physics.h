#pragma once
// engine/physics: collision layers, colliders, queries, trigger contacts and the capsule
// character mover, on Bullet's collision world (no dynamics: nothing falls or bounces; only
// CapsuleMover moves things, and only when asked).
//
// What it does
//   - Layers: the fixed registry of layer names and numbers, masks by name (Layers.h).
//   - Physics: the global collision matrix (IgnoreLayerCollision) and static-style queries
//     on World::Current() (Physics.h). PhysicsWorld has the same queries for an explicit
//     world: PhysicsWorld::Of(world).Raycast(...).
//   - Colliders as components: BoxCollider, SphereCollider, CapsuleCollider, MeshCollider
//     (static triangles), each with a local centre and a trigger flag; Rigidbody, a marker
//     that colliders report as attachedRigidbody and that trigger contacts need on one side.
//   - PhysicsWorld (a WorldSystem, FramePhase::FixedStep): re-poses only colliders that moved
//     (Transform::version), then reports OnTriggerEnter/OnTriggerExit(Collider& other) to
//     the components of both objects, in a fixed order.
//   - CapsuleMover: collide-and-slide character movement with slope limit, step offset,
//     skin width, gravity (SimpleMove) and isGrounded.
//   - DrawColliders: the registered colliders as wire shapes into a render::DebugDraw
//     (a header-only sink, so physics does not link the renderer) for the debug overlay.
// What it does not
//   - Rigid-body dynamics, forces, joints, continuous collision of colliders, collision
//     (non-trigger) contact callbacks.
//   - Queries do not report the collider a ray starts inside (boxes, spheres, capsules).
//
// Example
//   using namespace engine::physics;
//   auto& wall = world.CreateObject("Wall");
//   wall.SetLayer(Layers::NameToLayer("Wall"));
//   wall.AddComponentWith<BoxCollider>([](BoxCollider& b) { b.size = {4, 2, 0.2f}; });
//   RaycastHit hit;
//   if (Physics::Raycast(eye, forward, hit, 10.0f, Layers::GetMask({"Wall", "Door"}))) use(hit.distance);
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
