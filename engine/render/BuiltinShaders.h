#pragma once
// Internal: the shaders every program has ("Lit", "Unlit", "UnlitTransparent",
// "UnlitAdditive", "PlainColor", "DepthDistance", "DebugLines").
#include <vector>

#include "engine/render/Shader.h"

namespace engine::render {

std::vector<ShaderDef> BuiltinShaderDefs();

}  // namespace engine::render
