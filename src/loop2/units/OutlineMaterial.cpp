#include "loop2/units/OutlineMaterial.h"

#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace Game {

namespace {

std::shared_ptr<engine::render::Shader> OutlineShader() {
    static std::shared_ptr<engine::render::Shader> shader = engine::render::Shader::Register({
        .name = "Loop2Outline",
        .vertexSource = R"(layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_ObjectToWorld;
uniform mat4 u_WorldToCamera;
uniform mat4 u_Projection;
uniform float _Width;
void main() {
    vec4 world = u_ObjectToWorld * vec4(a_position, 1.0);
    vec3 n = normalize(mat3(u_ObjectToWorld) * a_normal);
    world.xyz += n * _Width;
    gl_Position = u_Projection * u_WorldToCamera * world;
}
)",
        .fragmentSource = R"(uniform vec4 _Color;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = _Color; }
)",
        .tags = {{"RenderType", "Opaque"}},
        .cull = engine::render::CullMode::Front,
    });
    return shader;
}

}  // namespace

std::shared_ptr<engine::render::Material> CreateOutlineMaterial(const engine::render::Color& color, float width) {
    auto outline = std::make_shared<engine::render::Material>(OutlineShader());
    outline->SetColor(color);
    outline->SetFloat("_Width", width);
    return outline;
}

}  // namespace Game
