#include "sight/SightShaders.h"

#include <string>

#include "engine/render/Shader.h"

namespace {

using engine::render::BlendMode;
using engine::render::CullMode;
using engine::render::Shader;
using engine::render::ShaderDef;

constexpr const char* kVertex = R"(layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_ObjectToWorld;
uniform mat4 u_MVP;
out vec3 v_worldPos;
out vec2 v_uv;
void main() {
    v_worldPos = (u_ObjectToWorld * vec4(a_position, 1.0)).xyz;
    v_uv = a_uv;
    gl_Position = u_MVP * vec4(a_position, 1.0);
}
)";

// The depth measure: distance from the camera, taken in camera space so that it is the same
// value the view shaders get through _V_Mat (that matrix is rigid apart from a mirrored axis).
constexpr const char* kDepthFragment = R"(in vec3 v_worldPos;
uniform mat4 u_WorldToCamera;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(length((u_WorldToCamera * vec4(v_worldPos, 1.0)).xyz), 0.0, 0.0, 1.0);
}
)";

// In sight = inside the cone on the ground plane and not behind a nearer surface of the depth
// image. Points the depth image does not cover (behind the camera, outside its frustum) can
// only be judged by the cone. The cone's edge is anti-aliased over about one screen pixel;
// the depth test fades over a small distance past its bias so that walls cut cleanly.
constexpr const char* kSightFunction = R"(uniform vec4 _CamPos;
uniform sampler2D _DepthTex;
uniform float _FovCosine;
uniform mat4 _V_Mat;
uniform mat4 _VP_Mat;
float SightAmount(vec3 p) {
    vec2 toPoint = p.xz - _CamPos.xy;
    float len = length(toPoint);
    float facing = len > 1e-4 ? dot(toPoint / len, _CamPos.zw) : 1.0;
    float edge = max(fwidth(facing), 1e-4);
    float inCone = clamp((facing - _FovCosine) / edge + 0.5, 0.0, 1.0);
    float hidden = 0.0;
    vec4 clip = _VP_Mat * vec4(p, 1.0);
    if (clip.w > 1e-5) {
        vec2 ndc = clip.xy / clip.w;
        if (abs(ndc.x) <= 1.0 && abs(ndc.y) <= 1.0) {
            float stored = texture(_DepthTex, ndc * 0.5 + 0.5).r;
            float own = length((_V_Mat * vec4(p, 1.0)).xyz);
            float bias = 0.04 + 0.01 * own;
            hidden = clamp((own - stored - bias) / bias, 0.0, 1.0);
        }
    }
    return inCone * (1.0 - hidden);
}
// World distance from the point to the nearer straight edge of the cone (ground plane).
float ConeEdgeDistance(vec3 p) {
    vec2 toPoint = p.xz - _CamPos.xy;
    float len = length(toPoint);
    if (len < 1e-4) return 0.0;
    float angle = acos(clamp(dot(toPoint / len, _CamPos.zw), -1.0, 1.0));
    float halfAngle = acos(clamp(_FovCosine, -1.0, 1.0));
    return len * sin(min(abs(halfAngle - angle), 1.5707));
}
)";

constexpr const char* kViewFragment = R"(in vec3 v_worldPos;
in vec2 v_uv;
uniform float _Visible;
uniform vec4 _ColorInSight;
uniform vec4 _ColorOutOfSight;
layout(location = 0) out vec4 fragColor;
SIGHT_FUNCTION
void main() {
    float s = SightAmount(v_worldPos);
    float r = clamp(length(v_uv - vec2(0.5)) * 2.0, 0.0, 1.0);  // 0 at the centre, 1 at the rim
    vec4 c;
    float show;
    if (_Visible > 0.5) {
        c = _ColorInSight;
        // Strongest near the seeker, thinning toward the end of the fan; the two straight
        // edges carry a brighter line so the opening reads at a glance.
        float rim = 1.0 - smoothstep(0.05, 0.11, ConeEdgeDistance(v_worldPos));
        c.rgb = mix(c.rgb, vec3(1.0, 0.97, 0.85), 0.6 * rim);
        show = s * min(1.0, mix(1.0, 0.55, r) + 0.6 * rim) * (1.0 - smoothstep(0.8, 1.0, r));
    } else {
        // The blind spots behind walls: light diagonal hatching, so they read as "hidden
        // here" rather than as shade, fading out at the end of the cone's reach.
        c = _ColorOutOfSight;
        float stripe = smoothstep(0.35, 0.65, 0.5 + 0.5 * sin((v_worldPos.x + v_worldPos.z) * 8.0));
        show = (1.0 - s) * mix(0.65, 1.0, stripe) * (1.0 - smoothstep(0.8, 1.0, r));
    }
    float a = c.a * show;
    if (a < 0.004) discard;
    fragColor = vec4(c.rgb, a);
}
)";

constexpr const char* kRevealFragment = R"(in vec3 v_worldPos;
in vec2 v_uv;
uniform vec4 _Color;
uniform vec3 u_CameraPos;
uniform vec4 u_AmbientColor;
uniform vec4 u_LightColor;
uniform vec3 u_LightDir;
uniform vec4 u_FogColor;
uniform vec3 u_FogParams;
layout(location = 0) out vec4 fragColor;
SIGHT_FUNCTION
void main() {
    vec3 n = cross(dFdx(v_worldPos), dFdy(v_worldPos));
    float s = SightAmount(v_worldPos);
    if (s < 0.5) discard;
    n = dot(n, n) > 1e-20 ? normalize(n) : vec3(0.0, 1.0, 0.0);
    if (dot(n, u_CameraPos - v_worldPos) < 0.0) n = -n;
    vec4 albedo = _Color;
    float diffuse = max(dot(n, normalize(-u_LightDir)), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vec3 color = albedo.rgb * (u_AmbientColor.rgb * (0.75 + 0.25 * sky) + u_LightColor.rgb * diffuse);
    if (u_FogParams.z > 0.5) {
        float dist = length(u_CameraPos - v_worldPos);
        float keep = clamp((u_FogParams.y - dist) / max(u_FogParams.y - u_FogParams.x, 0.0001), 0.0, 1.0);
        color = mix(u_FogColor.rgb, color, keep);
    }
    fragColor = vec4(color, albedo.a);
}
)";

// Translucent body parts (soft shadows, glows): unlit, blended, no depth write.
constexpr const char* kRevealTransparentFragment = R"(in vec3 v_worldPos;
uniform vec4 _Color;
layout(location = 0) out vec4 fragColor;
SIGHT_FUNCTION
void main() {
    if (SightAmount(v_worldPos) < 0.5) discard;
    fragColor = _Color;
}
)";

std::string WithSight(const char* source) {
    std::string s = source;
    const std::string mark = "SIGHT_FUNCTION";
    s.replace(s.find(mark), mark.size(), kSightFunction);
    return s;
}

}  // namespace

namespace {

ShaderDef Opaque(std::string name, std::string fragment) {
    return {.name = std::move(name), .vertexSource = kVertex, .fragmentSource = std::move(fragment),
            .tags = {{"RenderType", "Opaque"}}};
}

// Blended over what is drawn, writing no depth, both faces.
ShaderDef Transparent(std::string name, std::string fragment) {
    return {.name = std::move(name),
            .vertexSource = kVertex,
            .fragmentSource = std::move(fragment),
            .tags = {{"RenderType", "Transparent"}},
            .queue = engine::render::kQueueTransparent,
            .blend = BlendMode::Alpha,
            .zWrite = false,
            .cull = CullMode::Off};
}

}  // namespace

// Each is registered once, at its first use.
std::shared_ptr<Shader> SightShaders::Depth() {
    static const auto shader = Shader::Register(Opaque("Sight/Depth", kDepthFragment));
    return shader;
}

std::shared_ptr<Shader> SightShaders::View() {
    static const auto shader = Shader::Register(Transparent("Sight/View", WithSight(kViewFragment)));
    return shader;
}

std::shared_ptr<Shader> SightShaders::Reveal() {
    static const auto shader = Shader::Register(Opaque("Sight/Reveal", WithSight(kRevealFragment)));
    return shader;
}

std::shared_ptr<Shader> SightShaders::RevealTransparent() {
    static const auto shader =
        Shader::Register(Transparent("Sight/RevealTransparent", WithSight(kRevealTransparentFragment)));
    return shader;
}
