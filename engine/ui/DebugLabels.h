#pragma once
// AppendDebugLabels: the text labels of a DebugDraw (the debug overlay's AI states and the
// like) as screen geometry. Each label is centred just above where `camera` sees its world
// point, on a dark plate so it reads over any floor. The UiSystem appends them after the
// screens while the DebugDraw is enabled, so they show over everything and in screenshots.
//
//   AppendDebugLabels(list, *ui.defaultFont(), dbg, *render::Camera::Main(world), 18.0f);
#include "engine/ui/DrawList.h"

namespace engine::render {
class Camera;
class DebugDraw;
}  // namespace engine::render

namespace engine::ui {

class Font;

// Labels behind the camera or with their point off its screen are left out. `fontSize` in
// pixels. Returns how many labels were placed.
int AppendDebugLabels(DrawList& list, Font& font, const render::DebugDraw& draw, const render::Camera& camera, float fontSize);

}  // namespace engine::ui
