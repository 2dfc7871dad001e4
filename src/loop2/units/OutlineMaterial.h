#pragma once
// Game::CreateOutlineMaterial: the material drawn around the player's unit (and, in seek mode,
// around unit 0 before it becomes the player): the body pushed out along its normals by
// `width`, back faces only, in one colour. Add it after the body's own material
// (UnitView::SetOutline). The shader is the engine's built-in "Outline".
#include <memory>

#include "engine/render/Color.h"

namespace engine::render {
class Material;
}

namespace Game {

std::shared_ptr<engine::render::Material> CreateOutlineMaterial(const engine::render::Color& color, float width);

}  // namespace Game
