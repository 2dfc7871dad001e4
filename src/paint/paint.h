#pragma once
// paint: painting onto surfaces through their texture space, camera capture tools, material
// overrides and a few small scene utilities. Scene components that nothing else refers to.
//
// What it does: Painter + PaintedSubject paint with the pointer: the paint camera (the main
// camera's view) records which surface is visible, then each subject's mesh is drawn in its
// own texture space ("Paint/UVSpace") and the brush is added where the brush rectangle covers
// the visible surface. CameraDumping (keys T, S) and SaveRenderTexture (space) write PNG files
// to fixed names under the data folder ("captures/save.png", "captures/SavedScreen.png").
// MaterialColorControl / Float / Texture / Vector set one property on one material slot of
// one renderer. Rotate spins an object (100 degrees per second about up); PlayAnimation plays
// a named animator state; Demo and NewBehaviourScript are behaviour-less markers.
// What it does not: no seam fixing of painted textures (unwrapped triangle edges show thin
// gaps at texture seams), no undo, no painting on the null back end (nothing is drawn there).
//
//   auto& subject = ball.AddComponent<PaintedSubject>();
//   auto& painter = world.CreateObject("Painter").AddComponentWith<Painter>([&](Painter& p) {
//       p.subjects = {subject};
//       p.brushTexture = Painter::SoftBrush();
//   });                                          // holding the pointer button paints
#include "paint/CameraDumping.h"
#include "paint/CaptureFile.h"
#include "paint/Demo.h"
#include "paint/MaterialControls.h"
#include "paint/NewBehaviourScript.h"
#include "paint/PaintShaders.h"
#include "paint/PaintedSubject.h"
#include "paint/Painter.h"
#include "paint/PlayAnimation.h"
#include "paint/Rotate.h"
#include "paint/SaveRenderTexture.h"
