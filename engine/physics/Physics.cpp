/*
 * Holds the layer collision matrix shared by every world and forwards the static queries to the
 * PhysicsWorld of the current world. The matrix is one 32-bit row per layer;
 * PhysicsWorld::StepTriggers asks it while filtering pairs, so a change shows in trigger contacts
 * from the next step on. The query functions here do not look at it: they pass on the caller's own
 * layer mask and trigger choice.
 */
#include "engine/physics/Physics.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

namespace {
// ignored[a] has bit b set when layers a and b do not collide (kept symmetric).
std::array<uint32_t, 32> ignored{};

// Guards the use of a layer as array index and shift count; what is the name of the calling
// function, for the warning.
bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer < 32) return true;
    Log::Warn("Physics::{}: layer {} is out of range 0..31; pass a layer number from Layers::NameToLayer", what, layer);
    return false;
}

// Resolved anew on each call, so a query follows a change of the current world.
PhysicsWorld& Current() { return PhysicsWorld::Of(World::Current()); }
}  // namespace

// Writes both rows so the pair reads the same in either order: ignoring 8 and 10 sets bit 10 of
// ignored[8] and bit 8 of ignored[10]. One bad layer leaves the matrix untouched.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a, "IgnoreLayerCollision") || !ValidLayer(b, "IgnoreLayerCollision")) return;
    if (ignore) {
        ignored[a] |= 1u << b;
        ignored[b] |= 1u << a;
    } else {
        ignored[a] &= ~(1u << b);
        ignored[b] &= ~(1u << a);
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // An out-of-range layer answers false, meaning the pair collides; unlike the setter, this path
    // logs nothing.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (ignored[a] >> b) & 1u;
}

uint32_t Physics::GetLayerCollisionMask(int layer) {
    if (layer < 0 || layer > 31) return kAllLayers;
    // Rows store the ignored layers, so the complement gives the colliding ones: with only layer
    // 10 ignored the result is 0xFFFFFBFF.
    return ~ignored[layer];
}

void Physics::ResetLayerCollisionMatrix() { ignored.fill(0); }

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return Current().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Current().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
    return Current().Linecast(start, end, hit, layerMask, triggers);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, uint32_t layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Current().Linecast(start, end, hit, layerMask, triggers);
}

int Physics::OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results, uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
    return Current().OverlapSphere(center, radius, results, layerMask, triggers);
}

int Physics::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& results, uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
    return Current().OverlapSphere(center, radius, results, layerMask, triggers);
}

int Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                        std::span<Collider*> results, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return Current().OverlapBox(center, halfExtents, orientation, results, layerMask, triggers);
}

int Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                        std::vector<Collider*>& results, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return Current().OverlapBox(center, halfExtents, orientation, results, layerMask, triggers);
}

bool Physics::CheckSphere(const Vec3& center, float radius, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return Current().CheckSphere(center, radius, layerMask, triggers);
}

bool Physics::CheckBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation, uint32_t layerMask,
                       QueryTriggerInteraction triggers) {
    return Current().CheckBox(center, halfExtents, orientation, layerMask, triggers);
}

}  // namespace engine::physics
