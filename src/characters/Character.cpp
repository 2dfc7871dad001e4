/*
 * Holds the movement and layer rules both character kinds share. The ground probe's counter, mask
 * and land flag come in as parameters, so each kind keeps its own, and changes go out through the
 * virtual SetOnLand.
 */
#include "characters/Character.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

void Character::Teleport(const Vec3& position) {
    transform().SetPosition(position);
    // Raised after the move, so listeners that read the transform already find the new place.
    OnTeleport.Invoke(position);
}

void Character::StepGroundProbe(int& fixedUpdateFrameCount, uint32_t layerMaskGround, int waterLayer, bool isOnLand) {
    if (fixedUpdateFrameCount % kGroundProbeInterval == 0) {
        physics::RaycastHit hit;
        // Starting above the feet lets the ray meet ground level with them. At height 2 it runs
        // from 3 down to 1.5.
        const Vec3 origin = transform().position() + Vec3(0.0f, kGroundProbeRise, 0.0f);
        if (physics::PhysicsWorld::Of(world()).Raycast(origin, Vec3(0.0f, -1.0f, 0.0f), hit, kGroundProbeLength,
                                                       layerMaskGround)) {
            const bool water = hit.collider->gameObject().layer() == waterLayer;
            if (water && isOnLand) SetOnLand(false);
            else if (!water && !isOnLand) SetOnLand(true);
        }
    }
    ++fixedUpdateFrameCount;
}

void Character::ApplyLayers(int objectLayer, physics::Collider* mainCollider, int triggerLayer) {
    gameObject().SetLayer(objectLayer);
    if (mainCollider) mainCollider->gameObject().SetLayer(triggerLayer);
}
