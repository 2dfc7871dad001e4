#pragma once
// sight: the seeker's field of view drawn on the level, cut off by walls.
//
// What it does
//   - RadarVisualizer: a depth camera riding on the seeker renders the distance of walls and
//     doors into a float image; a view material on two floor renderers draws what is in
//     sight (a warm fan) and what is not (a soft darkening) from that image and the cone's
//     half-angle. BuildSightCone (SightCone.h) makes the rig the match driver shows.
//   - SightReveal: bodies on the "Invisible" layer (hiders hidden from the player's seeker)
//     drawn only where the cone sees them, never through a wall.
//   - RadarController: a fan mesh built from ray casts that stops at the first wall.
//   - DepthTest: the depth-image technique on any camera, shown on a raw image.
//   - SightShaders: "Sight/Depth", "Sight/View", "Sight/Reveal" (GLSL 330 bodies).
//   - SightConeShape: the drawn cone's half-angle and reach (60 degrees, 12 units); the
//     catch has its own, tighter numbers in Seeker.
// What it does not: decide catches or hearing (the characters do), move the depth camera
// (it follows because it sits under the followed object), draw anything on the null back end.
//
//   RadarVisualizer& radar = BuildSightCone(world, {.viewCamera = &gameCamera});
//   radar.SetTarget(seeker.transform());
//   radar.gameObject().SetActive(true);       // the cone follows the seeker from now on
//   hider.SetVisibleToSeeker(false);          // Seek mode: the hider shows only in the cone
//   radar.gameObject().SetActive(false);      // level cleared
#include "sight/DepthTest.h"
#include "sight/RadarController.h"
#include "sight/RadarVisualizer.h"
#include "sight/SightCone.h"
#include "sight/SightConeShape.h"
#include "sight/SightFan.h"
#include "sight/SightReveal.h"
#include "sight/SightShaders.h"
