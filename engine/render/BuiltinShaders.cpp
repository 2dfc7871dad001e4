#include "engine/render/BuiltinShaders.h"

namespace engine::render {

namespace {

// Shared vertex stage: world position, uv and vertex colour for the fragment stage; with
// SMOOTH defined also the world normal (inverse transpose, for scaled objects).
constexpr const char* kVertex = R"(layout(location = 0) in vec3 a_position;
#ifdef SMOOTH
layout(location = 1) in vec3 a_normal;
out vec3 v_normal;
#endif
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_ObjectToWorld;
uniform mat4 u_MVP;
out vec3 v_worldPos;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_worldPos = (u_ObjectToWorld * vec4(a_position, 1.0)).xyz;
#ifdef SMOOTH
    v_normal = transpose(inverse(mat3(u_ObjectToWorld))) * a_normal;
#endif
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_MVP * vec4(a_position, 1.0);
}
)";

// Smooth variants of a stage: its source with SMOOTH defined.
std::string Smooth(const std::string& source) { return "#define SMOOTH\n" + source; }

// Linear fog by distance from the camera; u_FogParams = (start, end, on).
constexpr const char* kFogFunction = R"(uniform vec3 u_CameraPos;
uniform vec4 u_FogColor;
uniform vec3 u_FogParams;
vec3 ApplyFog(vec3 color, vec3 worldPos) {
    if (u_FogParams.z < 0.5) return color;
    float dist = length(u_CameraPos - worldPos);
    float keep = clamp((u_FogParams.y - dist) / max(u_FogParams.y - u_FogParams.x, 0.0001), 0.0, 1.0);
    return mix(u_FogColor.rgb, color, keep);
}
)";

// Flat shading from the screen-space derivatives of the world position: every triangle gets
// its own face normal whatever the mesh's normals, which gives the low-poly look. With
// SMOOTH defined, the mesh's interpolated normals instead, plus a soft rim of sky light that
// lifts round silhouettes (the characters).
constexpr const char* kLitFragment = R"(in vec3 v_worldPos;
#ifdef SMOOTH
in vec3 v_normal;
#endif
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 u_AmbientColor;
uniform vec4 u_LightColor;
uniform vec3 u_LightDir;
layout(location = 0) out vec4 fragColor;
FOG_FUNCTION
void main() {
#ifdef SMOOTH
    vec3 n = dot(v_normal, v_normal) > 1e-20 ? normalize(v_normal) : vec3(0.0, 1.0, 0.0);
    float rim = pow(1.0 - max(dot(n, normalize(u_CameraPos - v_worldPos)), 0.0), 3.0);
#else
    vec3 n = cross(dFdx(v_worldPos), dFdy(v_worldPos));
    n = dot(n, n) > 1e-20 ? normalize(n) : vec3(0.0, 1.0, 0.0);
    if (dot(n, u_CameraPos - v_worldPos) < 0.0) n = -n;
    float rim = 0.0;
#endif
    vec4 albedo = _Color * v_color * texture(_MainTex, v_uv);
    float diffuse = max(dot(n, normalize(-u_LightDir)), 0.0);
    // A little sky light from above keeps the sides from going flat grey.
    float sky = 0.5 + 0.5 * n.y;
    vec3 light = u_AmbientColor.rgb * (0.75 + 0.25 * sky) + u_LightColor.rgb * diffuse + vec3(0.18) * rim;
    fragColor = vec4(ApplyFog(albedo.rgb * light, v_worldPos), albedo.a);
}
)";

// A see-through body: lit like "LitSmooth", _Color's alpha in the middle rising towards
// opaque at the silhouette, so the shape stays readable while the inside shows the scene.
constexpr const char* kGhostFragment = R"(in vec3 v_worldPos;
in vec3 v_normal;
uniform vec4 _Color;
uniform vec4 u_AmbientColor;
uniform vec4 u_LightColor;
uniform vec3 u_LightDir;
layout(location = 0) out vec4 fragColor;
FOG_FUNCTION
void main() {
    vec3 n = dot(v_normal, v_normal) > 1e-20 ? normalize(v_normal) : vec3(0.0, 1.0, 0.0);
    float facing = max(dot(n, normalize(u_CameraPos - v_worldPos)), 0.0);
    float rim = pow(1.0 - facing, 2.0);
    float diffuse = max(dot(n, normalize(-u_LightDir)), 0.0);
    vec3 light = u_AmbientColor.rgb + u_LightColor.rgb * diffuse;
    vec3 c = mix(_Color.rgb * light, vec3(1.0), 0.6 * rim);
    fragColor = vec4(ApplyFog(c, v_worldPos), clamp(_Color.a + (1.0 - _Color.a) * rim, 0.0, 1.0));
}
)";

// The outline of a body: the mesh pushed out along its normals by _Width (world units),
// back faces only, in one colour. Drawn after the body, it shows as a rim round the
// silhouette only; the body in front hides the rest.
constexpr const char* kOutlineVertex = R"(layout(location = 0) in vec3 a_position;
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
)";

constexpr const char* kUnlitFragment = R"(in vec3 v_worldPos;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 fragColor;
FOG_FUNCTION
void main() {
    vec4 c = _Color * v_color * texture(_MainTex, v_uv);
    fragColor = vec4(ApplyFog(c.rgb, v_worldPos), c.a);
}
)";

constexpr const char* kPlainFragment = R"(uniform vec4 _Color;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = _Color;
}
)";

constexpr const char* kDepthFragment = R"(in vec3 v_worldPos;
uniform vec3 u_CameraPos;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(length(v_worldPos - u_CameraPos), 0.0, 0.0, 1.0);
}
)";

constexpr const char* kLinesFragment = R"(in vec4 v_color;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = v_color;
}
)";

std::string WithFog(const char* source) {
    std::string s = source;
    s.replace(s.find("FOG_FUNCTION"), 12, kFogFunction);
    return s;
}

}  // namespace

std::vector<ShaderDef> BuiltinShaderDefs() {
    std::vector<ShaderDef> defs;
    defs.push_back({.name = "Lit", .vertexSource = kVertex, .fragmentSource = WithFog(kLitFragment), .tags = {{"RenderType", "Opaque"}}});
    defs.push_back({.name = "LitSmooth", .vertexSource = Smooth(kVertex), .fragmentSource = Smooth(WithFog(kLitFragment)), .tags = {{"RenderType", "Opaque"}}});
    // "Lit" blended by _Color's alpha without writing depth: a wall faded out of the way.
    // Still tagged opaque, so depth images (the sight cone) keep seeing what it draws.
    defs.push_back({.name = "LitTransparent",
                    .vertexSource = kVertex,
                    .fragmentSource = WithFog(kLitFragment),
                    .tags = {{"RenderType", "Opaque"}},
                    .queue = kQueueTransparent,
                    .blend = BlendMode::Alpha,
                    .zWrite = false});
    defs.push_back({.name = "LitGhost",
                    .vertexSource = Smooth(kVertex),
                    .fragmentSource = WithFog(kGhostFragment),
                    .tags = {{"RenderType", "Transparent"}},
                    .queue = kQueueTransparent,
                    .blend = BlendMode::Alpha});
    defs.push_back({.name = "Outline",
                    .vertexSource = kOutlineVertex,
                    .fragmentSource = kPlainFragment,
                    .tags = {{"RenderType", "Opaque"}},
                    .cull = CullMode::Front});
    defs.push_back({.name = "Unlit", .vertexSource = kVertex, .fragmentSource = WithFog(kUnlitFragment), .tags = {{"RenderType", "Opaque"}}});
    defs.push_back({.name = "UnlitTransparent",
                    .vertexSource = kVertex,
                    .fragmentSource = WithFog(kUnlitFragment),
                    .tags = {{"RenderType", "Transparent"}},
                    .queue = kQueueTransparent,
                    .blend = BlendMode::Alpha,
                    .zWrite = false,
                    .cull = CullMode::Off});
    defs.push_back({.name = "UnlitAdditive",
                    .vertexSource = kVertex,
                    .fragmentSource = WithFog(kUnlitFragment),
                    .tags = {{"RenderType", "Transparent"}},
                    .queue = kQueueTransparent,
                    .blend = BlendMode::Additive,
                    .zWrite = false,
                    .cull = CullMode::Off});
    defs.push_back({.name = "PlainColor", .vertexSource = kVertex, .fragmentSource = kPlainFragment, .tags = {{"RenderType", "Opaque"}}});
    defs.push_back({.name = "DepthDistance", .vertexSource = kVertex, .fragmentSource = kDepthFragment, .tags = {{"RenderType", "Opaque"}}});
    defs.push_back({.name = "DebugLines",
                    .vertexSource = kVertex,
                    .fragmentSource = kLinesFragment,
                    .tags = {},
                    .queue = kQueueOverlay,
                    .zWrite = false,
                    .zTest = false,
                    .cull = CullMode::Off});
    return defs;
}

}  // namespace engine::render
