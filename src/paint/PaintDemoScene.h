#pragma once
// The paint demo: a textured ball in front of the camera that the player paints by dragging
// the pointer over it; each new stroke takes the next colour of a small palette. Keys: T makes
// the capture camera draw with its replacement shader, S saves the capture texture to
// "captures/save.png", space saves the view at 1080 x 1920 to "captures/SavedScreen.png"
// (both under the data folder). A one-line hint at the bottom of the screen says so.
//
//   engine::World world;
//   BuildPaintDemoScene(world);
#include <string>

#include "engine/core/World.h"

// The hint shown at the bottom of the demo's screen.
inline constexpr const char* kPaintDemoHint = "Drag to paint  -  T: depth  -  S: capture  -  Space: screenshot";

void BuildPaintDemoScene(engine::World& world);
// The same with the captures written under `dataDirectory` ("" = the data folder).
void BuildPaintDemoScene(engine::World& world, const std::string& dataDirectory);
