/*
 * Builds a new material on each call, so recolouring or widening one outline leaves every outline
 * made by an earlier call unchanged.
 */
#include "loop2/units/OutlineMaterial.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace Game {

std::shared_ptr<engine::render::Material> CreateOutlineMaterial(const engine::render::Color& color, float width) {
    auto outline = std::make_shared<engine::render::Material>(engine::render::Shader::Find("Outline"));
    outline->SetColor(color);
    outline->SetFloat("_Width", width);
    return outline;
}

}  // namespace Game
