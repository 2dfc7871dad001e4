/*
 * Holds the GLSL for painting in texture space and for plain copying, and wraps both as registered
 * shaders. For a stroke, the vertex stage spreads the mesh over its own texture while also
 * computing where each point appears to the paint camera, and the fragment stage decides from that
 * whether the texel takes paint. Both shaders share the pipeline state set in TargetPass. The
 * shaders and the quad are created once and shared, while paint materials are made anew on each
 * call.
 */
#include "paint/PaintShaders.h"

using namespace engine::render;

namespace {

// A uv of (0.25, 0.5) is output at (-0.5, 0). The paint camera's clip position is passed on
// undivided, so the fragment stage can do the perspective division per texel after interpolation.
constexpr const char* kUVSpaceVertex = R"(layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
uniform mat4 _MVMatrix;
uniform mat4 _PMatrix;
out vec2 v_uv;
out vec3 v_viewPos;
out vec4 v_clipPos;
void main() {
    v_uv = a_uv;
    vec4 view = _MVMatrix * vec4(a_position, 1.0);
    v_viewPos = view.xyz;
    v_clipPos = _PMatrix * view;
    // The mesh is unwrapped onto its texture: the output position is the texture coordinate.
    gl_Position = vec4(a_uv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The old colour is written first, so every early return leaves the texel as it was. The w test
// comes before the division, which would otherwise mirror points behind the camera or divide by
// zero. The depth margin grows with distance: a seen distance of 5 accepts surfaces up to 5.11. A
// strength of 0.5 mixes old and brush colour half and half, and the max keeps alpha from dropping.
constexpr const char* kUVSpaceFragment = R"(in vec2 v_uv;
in vec3 v_viewPos;
in vec4 v_clipPos;
uniform sampler2D _MainTex;
uniform sampler2D _BrushTex;
uniform sampler2D _DepthTex;
uniform vec4 _BrushUVRect;
uniform vec4 _BrushUVClamp;
uniform vec4 _BrushColor;
uniform vec4 _DepthUVRect;
uniform float _DepthTest;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 old = texture(_MainTex, v_uv);
    fragColor = old;
    // Behind the paint camera nothing is under the brush.
    if (v_clipPos.w <= 1e-6) return;
    vec3 ndc = v_clipPos.xyz / v_clipPos.w;
    if (ndc.z < -1.0 || ndc.z > 1.0) return;
    vec2 screen = ndc.xy * 0.5 + 0.5;
    if (any(lessThan(screen, _BrushUVClamp.xy)) || any(greaterThan(screen, _BrushUVClamp.zw))) return;
    vec2 brushUV = (screen - _BrushUVRect.xy) / max(_BrushUVRect.zw, vec2(1e-8));
    if (any(lessThan(brushUV, vec2(0.0))) || any(greaterThan(brushUV, vec2(1.0)))) return;
    if (_DepthTest > 0.5) {
        // Only the surface nearest the camera takes paint; a small relative margin absorbs the
        // depth texture's resolution on slanted faces.
        float seen = textureLod(_DepthTex, _DepthUVRect.xy + screen * _DepthUVRect.zw, 0.0).r;
        float dist = length(v_viewPos);
        if (dist > seen * 1.02 + 0.01) return;
    }
    vec4 brush = textureLod(_BrushTex, brushUV, 0.0);
    float strength = clamp(brush.a * max(brush.r, max(brush.g, brush.b)) * _BrushColor.a, 0.0, 1.0);
    fragColor = vec4(mix(old.rgb, _BrushColor.rgb, strength), max(old.a, strength));
}
)";

// No matrix is applied, so the mesh's x and y must already be clip coordinates, as in
// FullTargetQuad.
constexpr const char* kCopyVertex = R"(layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = vec4(a_position.xy, 0.0, 1.0);
}
)";

constexpr const char* kCopyFragment = R"(in vec2 v_uv;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(_MainTex, v_uv);
}
)";

ShaderDef TargetPass(const char* name, const char* vs, const char* fs) {
    // Texture-space passes: no depth, both windings (unwrapped triangles face either way).
    return {.name = name,
            .vertexSource = vs,
            .fragmentSource = fs,
            .tags = {{"RenderType", "Paint"}},
            .zWrite = false,
            .zTest = false,
            .cull = CullMode::Off};
}

}  // namespace

std::shared_ptr<Shader> PaintShaders::UVSpace() {
    // The function-local static registers the shader once; later calls return the same pointer.
    static std::shared_ptr<Shader> shader = Shader::Register(TargetPass(kUVSpaceName, kUVSpaceVertex, kUVSpaceFragment));
    return shader;
}

std::shared_ptr<Shader> PaintShaders::Copy() {
    static std::shared_ptr<Shader> shader = Shader::Register(TargetPass(kCopyName, kCopyVertex, kCopyFragment));
    return shader;
}

// A separate material per call keeps one painter's brush and matrix settings out of another's,
// while the shader stays shared.
std::shared_ptr<Material> PaintShaders::NewUVSpaceMaterial() {
    auto m = std::make_shared<Material>(UVSpace());
    m->name = "PaintUVSpace";
    return m;
}

const Mesh& PaintShaders::FullTargetQuad() {
    static std::shared_ptr<Mesh> quad = Mesh::Quad({2.0f, 2.0f});
    return *quad;
}

