#pragma once
// Shader: a named GLSL program with tags and fixed-function state, kept in one process-wide
// registry. Sources are GLSL bodies without a #version line: the back end adds
// "#version 330 core" (a GLSL ES 3.00 header with default precision runs the same bodies).
//
// What every shader is given (declare what you use):
//   attributes  layout(location=0) in vec3 a_position; 1 a_normal (vec3); 2 a_uv (vec2); 3 a_color (vec4)
//   uniforms    mat4 u_ObjectToWorld, u_WorldToCamera, u_Projection, u_MVP;
//               vec3 u_CameraPos (world); float u_Time (seconds, game time);
//               vec4 u_FogColor; vec3 u_FogParams (start, end, 1 when fog is on else 0);
//               vec4 u_AmbientColor, u_LightColor; vec3 u_LightDir (direction the light travels, world)
//   material    every property by its own name: float, vec4 (colour or vector), mat4,
//               sampler2D (textures; a missing texture reads as white)
//   output      layout(location=0) out vec4 fragColor;  (a float target keeps .r)
// Built-in shaders: "Lit" (flat-shaded, ambient + one directional light, fog; _Color,
// optional _MainTex), "LitTransparent" (the same, blended by _Color's alpha, no depth write,
// tagged opaque), "LitSmooth" (the same light from the mesh's normals, with a soft rim),
// "LitGhost" (see-through: _Color's alpha in the middle, opaque towards the silhouette,
// blended, writes depth), "Outline" (the mesh pushed out by _Width along its normals, back faces, _Color: a rim
// round the silhouette when drawn after the body), "Unlit" (_Color x vertex colour x _MainTex, fog), "UnlitTransparent"
// (the same, alpha blended, no depth write), "UnlitAdditive", "PlainColor" (_Color only; the
// fallback of a shader that fails to compile), "DepthDistance" (writes the distance from the
// camera in world units into .r), "DebugLines" (vertex colours).
//
//   auto toon = Shader::Register({.name = "Toon", .vertexSource = vs, .fragmentSource = fs,
//                                 .tags = {{"RenderType", "Opaque"}}});
//   auto lit = Shader::Find("Lit");
//   int colorId = Shader::PropertyToID("_Color");
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine::render {

enum class BlendMode : uint8_t { Opaque, Alpha, Additive, Premultiplied };
enum class CullMode : uint8_t { Back, Front, Off };

// Render queues: lower draws first; from kQueueTransparent on, back to front.
inline constexpr int kQueueBackground = 1000;
inline constexpr int kQueueGeometry = 2000;
inline constexpr int kQueueTransparent = 3000;
inline constexpr int kQueueOverlay = 4000;

struct ShaderDef {
    std::string name;
    std::string vertexSource;
    std::string fragmentSource;
    // Tags looked up by replacement rendering, e.g. {"RenderType", "Opaque"}.
    std::map<std::string, std::string> tags;
    int queue = kQueueGeometry;
    BlendMode blend = BlendMode::Opaque;
    bool zWrite = true;
    bool zTest = true;
    CullMode cull = CullMode::Back;
};

class Shader {
public:
    explicit Shader(ShaderDef def);

    // Adds (or replaces, by name) a shader in the registry. Compiled at its first draw on the
    // GL back end; a compile error is logged with the offending source line and the shader
    // then draws as "PlainColor".
    static std::shared_ptr<Shader> Register(ShaderDef def);
    // The registered shader, or nullptr (logged) when there is none of that name.
    static std::shared_ptr<Shader> Find(std::string_view name);
    // Stable small integer for a property name (process-wide); use it in per-frame code.
    static int PropertyToID(std::string_view name);
    static const std::string& IDToName(int id);

    const std::string& name() const { return def_.name; }
    const ShaderDef& def() const { return def_; }
    int queue() const { return def_.queue; }
    bool HasTag(const std::string& key) const { return def_.tags.count(key) != 0; }
    // The tag's value, or "" when the shader lacks it.
    const std::string& GetTag(const std::string& key) const;
    // Increases when the shader is replaced in the registry (programs are rebuilt).
    uint64_t version() const { return version_; }

    // Set by the GL back end once compiling failed (the shader draws as "PlainColor").
    bool compileFailed = false;

private:
    friend class ShaderRegistryAccess;
    ShaderDef def_;
    uint64_t version_ = 1;
};

}  // namespace engine::render
