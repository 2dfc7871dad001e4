#pragma once
// BuildSightCone: the scene rig of the seeker's sight cone, ready for the match driver.
//
// It makes an object (inactive, like the scene's sight cone between matches) holding a
// RadarVisualizer, a SightFan and a SightReveal, with three children:
//   "DepthCamera"     a camera eyeHeight above the followed character looking along its
//                     facing, drawing only walls and doors with "Sight/Depth" into the float
//                     target before the playing camera draws (depth -100);
//   "ConeInSight"     renderer1: the warm fan, out to the first wall in every direction;
//   "ConeOutOfSight"  renderer2: the hatched blind spots behind those walls within reach.
// Both share one "Sight/View" material; a SightFan on the object rebuilds their meshes every
// frame, clipped at the walls and the floor's edge, so they cover only what they can show.
// The playing camera stops drawing the "Invisible" layer (hiders hidden from the player's
// seeker); SightReveal draws those bodies where the cone sees them. In Hide mode nothing is on that layer, so the rig only shows the
// computer seeker's cone.
//
//   RadarVisualizer& radar = BuildSightCone(world, {.viewCamera = &gameCamera});
//   flow.radarForward = &radar;
//   radar.SetTarget(seeker.transform()); radar.gameObject().SetActive(true);
#include <string>

#include "engine/render/Color.h"
#include "sight/SightConeShape.h"

namespace engine { class World; }
namespace engine::render { class Camera; }
class RadarVisualizer;

struct SightConeDef {
    std::string name = "RadarForward";
    // The playing camera (revealed bodies are drawn into it); null: Camera::Main each frame.
    engine::render::Camera* viewCamera = nullptr;
    float fov = kSightConeHalfAngle;  // the cone's half-angle, degrees
    float eyeHeight = 1.0f;       // depth camera above the followed character's feet
    // Vertical field of view of the depth camera; with the 2:1 image it covers a half-angle
    // of about 65 degrees sideways, a little more than the cone.
    float depthFieldOfView = 94.0f;
    float depthFarClip = 60.0f;
    int textureWith = 512;
    int textureHeight = 256;
    float coneRadius = kSightConeReach;  // how far the cone reaches on the floor
    float floorLift = 0.03f;      // the discs' height above the character's feet
    engine::render::Color inSightColor = engine::render::colors::Hex(0xffb52e, 0.6f);
    engine::render::Color outOfSightColor = engine::render::colors::Hex(0x27305c, 0.3f);
    // Add the SightReveal (Seek mode's hidden hiders drawn through the cone).
    bool revealInvisible = true;
};

// Creates the rig in the world's active scene and returns its RadarVisualizer.
RadarVisualizer& BuildSightCone(engine::World& world, const SightConeDef& def = {});
