/*
 * Draws a DrawList with raw OpenGL calls. Draw first resolves a texture name per batch, then
 * records the GL state it will change, uploads the vertices and indices, issues one indexed draw
 * per non-empty batch and puts the recorded state back. The program, vertex array, buffers and a
 * 1x1 white texture are made by Init on the first Draw that has something to show, and the
 * destructor frees them while a backend is still active. If Init fails, failed_ turns later Draw
 * calls into no-ops, so its error is logged once. The fragment shader picks textured quad,
 * thresholded texture or analytic shape from a code carried in the vertices, so batches differ
 * only in texture and index range.
 */
#include "engine/ui/UiRenderer.h"

#include <cstddef>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/DrawList.h"

namespace engine::ui {

namespace {

// Bodies without a #version line: Compile puts the context's header (GLSL 3.30 core or
// GLSL ES 3.00) in front.
const char* kVertex = R"(layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in vec2 aShape;
layout(location = 6) in vec4 aFill;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec2 vHalf;
flat out vec2 vShape;
flat out vec4 vFill;
void main() {
    vUv = aUv; vColor = aColor; vLocal = aLocal; vHalf = aHalf; vShape = aShape; vFill = aFill;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vShape.x carries the shape code and vShape.y its parameter (corner radius, ring width or
// threshold). Codes 0 and 1 return early; the others compute a signed distance d, negative inside,
// in the units of aLocal. Coverage is 0.5 - d clamped to 0..1, so d = -0.5 is opaque, 0 is half
// covered and 0.5 is discarded: the edge is one unit wide. The radial fill applies when vFill.w >
// 0.5, with x the fraction, y the start angle and the sign of z the direction. With x = 0.25, y =
// pi/2 and z > 0, angles from pi/2 down to 0 stay.
const char* kFragment = R"(in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec2 vHalf;
flat in vec2 vShape;
flat in vec4 vFill;
uniform sampler2D uTex;
out vec4 fragColor;

float sdBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
// Five-pointed star of outer radius r, inner radius factor rf, one point up.
float sdStar(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994, -0.587785252);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
// Convex triangle a, b, c (clockwise) from half-planes: exact inside, close enough outside
// for edge smoothing.
float sdTri(vec2 p, vec2 a, vec2 b, vec2 c) {
    vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    vec2 n0 = normalize(vec2(-e0.y, e0.x)), n1 = normalize(vec2(-e1.y, e1.x)), n2 = normalize(vec2(-e2.y, e2.x));
    return max(max(dot(p - a, n0), dot(p - b, n1)), dot(p - c, n2));
}

void main() {
    int code = int(vShape.x + 0.5);
    vec2 p = vLocal;
    vec2 h = vHalf;
    float param = vShape.y;
    // Radial fill: keep the part swept from the start angle (clockwise when z > 0).
    if (vFill.w > 0.5) {
        float a = atan(p.y, p.x);
        float rel = vFill.z > 0.0 ? vFill.y - a : a - vFill.y;
        rel = mod(rel, 6.28318531);
        if (rel > vFill.x * 6.28318531) discard;
    }
    vec4 tex = texture(uTex, vUv);
    if (code == 0) { fragColor = tex * vColor; return; }
    if (code == 1) {
        float v = tex.r;
        float w = max(fwidth(v) * 0.75, 0.001);
        float a = smoothstep(param - w, param + w, v);
        fragColor = vec4(vColor.rgb, vColor.a * a);
        return;
    }
    float d = 0.0;
    float shade = 1.0;
    float R = min(h.x, h.y);
    if (code == 2) {
        d = sdBox(p, h, min(param, R));
    } else if (code == 3) {
        d = length(p) - R;
        if (param > 0.0) d = abs(length(p) - (R - param * 0.5)) - param * 0.5;
    } else if (code == 4) {
        d = sdStar(p + vec2(0.0, R * 0.095), R * 0.98, 0.45) - R * 0.02;
    } else if (code == 5) {
        float headBase = h.y - 1.1 * h.x;
        float head = sdTri(p, vec2(0.0, h.y), vec2(h.x, headBase), vec2(-h.x, headBase));
        float shaftTop = headBase + 1.0;
        float shaft = sdBox(p - vec2(0.0, (shaftTop - h.y) * 0.5), vec2(h.x * 0.42, (shaftTop + h.y) * 0.5), h.x * 0.08);
        d = min(head, shaft);
    } else if (code == 6) {
        float r = length(p);
        d = r - R;
        // Rim darker, an engraved inner ring, a soft light from the top-left.
        float lit = dot(p / max(R, 1.0), vec2(-0.6, 0.6));
        if (r > R * 0.8) shade = 0.78 + 0.22 * lit;
        else shade = 1.0 - 0.12 * lit;
        float ring = abs(r - R * 0.64) - R * 0.035;
        shade *= mix(0.72, 1.0, smoothstep(-0.5, 0.5, ring));
        float star = sdStar(p, R * 0.42, 0.5);
        shade *= mix(1.12, 1.0, smoothstep(-0.5, 0.5, star));
    } else if (code == 7) {
        vec2 bodyC = vec2(0.0, -h.y * 0.28);
        vec2 bodyH = vec2(h.x * 0.86, h.y * 0.56);
        float body = sdBox(p - bodyC, bodyH, h.x * 0.18);
        vec2 sc = vec2(0.0, h.y * 0.2);
        float rMid = h.x * 0.5, t = h.x * 0.2;
        float shackle;
        if (p.y >= sc.y) shackle = abs(length(p - sc) - rMid) - t * 0.5;
        else shackle = max(abs(abs(p.x) - rMid) - t * 0.5, bodyC.y - p.y);
        d = min(body, shackle);
        float hole = min(length(p - vec2(0.0, bodyC.y + h.y * 0.08)) - h.x * 0.16,
                         sdBox(p - vec2(0.0, bodyC.y - h.y * 0.14), vec2(h.x * 0.06, h.y * 0.2), 0.0));
        if (body < 0.0) shade = mix(0.45, 1.0, smoothstep(-0.5, 0.5, hole));
    }
    float coverage = clamp(0.5 - d, 0.0, 1.0);
    if (coverage <= 0.0) discard;
    fragColor = vec4(vColor.rgb * tex.rgb * shade, vColor.a * tex.a * coverage);
}
)";

// Returns the shader name, or 0 after logging the reason and deleting the failed object. Init
// takes 0 as failure.
GLuint Compile(GLenum kind, const char* body) {
    const std::string full = std::string(render::GlslVersionHeader(render::GlIsDesktop())) + body;
    // src points into full, so full has to stay alive and unchanged until glShaderSource has
    // copied the text. The null length array there means the source is NUL-terminated.
    const char* src = full.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error("ui: screen shader does not compile: {}", log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// program_ is created before the other objects, so 0 means there is nothing to free. After a
// failed link the remaining names are still 0, which the glDelete calls ignore.
UiRenderer::~UiRenderer() {
    if (!program_ || !render::RenderSystem::ActiveBackend()) return;  // the context is gone
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    GLuint bufs[2] = {vbo_, ibo_};
    glDeleteBuffers(2, bufs);
    glDeleteTextures(1, &white_);
}

// Compiles, links and creates the buffers and the white texture. A failed link leaves program_
// nonzero, so it is failed_ in Draw, and not program_, that keeps an unlinked program from being
// used.
bool UiRenderer::Init() {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex), fs = Compile(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // The shaders are still attached, so this only marks them: GL frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program_, sizeof log, nullptr, log);
        Log::Error("ui: screen shader does not link: {}", log);
        return false;
    }
    screenLoc_ = glGetUniformLocation(program_, "uScreen");
    texLoc_ = glGetUniformLocation(program_, "uTex");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the attribute layout and the element buffer binding, so both are
    // set while vao_ is bound. Draw then needs only vao_ to get them back.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    struct Attr {
        GLint size;
        size_t offset;
    };
    // The index in this table is the attribute location, so the order must match the
    // layout(location = 0..6) lines of kVertex, and each size the component count of its vec2 or
    // vec4. A new UiVertex field needs an entry here and an input there.
    const Attr attrs[] = {{2, offsetof(UiVertex, position)}, {2, offsetof(UiVertex, uv)},    {4, offsetof(UiVertex, color)},
                          {2, offsetof(UiVertex, local)},    {2, offsetof(UiVertex, half)},  {2, offsetof(UiVertex, shape)},
                          {4, offsetof(UiVertex, fill)}};
    for (GLuint i = 0; i < std::size(attrs); ++i) {
        glEnableVertexAttribArray(i);
        // The pointer argument is a byte offset into the buffer bound to GL_ARRAY_BUFFER at this
        // moment, which is vbo_.
        glVertexAttribPointer(i, attrs[i].size, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(attrs[i].offset));
    }
    glBindVertexArray(0);

    // Stands in for batches without a texture: the shader multiplies by the sample, and white (1,
    // 1, 1, 1) leaves the vertex colour unchanged.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minification filter needs mipmaps. With a single level the texture would be
    // incomplete and would not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

void UiRenderer::Draw(render::RenderSystem& rs, const DrawList& list) {
    if (failed_ || list.indices.empty()) return;
    // Texture names first: creating or uploading them may bind textures.
    thread_local std::vector<GLuint> names;
    // names[i] belongs to list.batches[i], which the draw loop relies on. Clearing keeps the
    // capacity, so later frames rarely allocate.
    names.clear();
    for (const UiBatch& b : list.batches) names.push_back(b.texture ? b.texture->glTexture() : b.glTexture);

    // Save what we touch.
    GLint prevProgram = 0, prevVao = 0, prevArray = 0, prevActive = 0, prevTex = 0;
    GLint srcRgb = 0, dstRgb = 0, srcA = 0, dstA = 0, eqRgb = 0, eqA = 0;
    GLboolean blend = glIsEnabled(GL_BLEND), depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE);
    GLboolean depthMask = GL_TRUE;
    glGetIntegerv(GL_CURRENT_PROGRAM, &prevProgram);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &prevVao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &prevArray);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &prevActive);
    // The 2D texture binding is kept per unit, so the caller's active unit is read first, then
    // unit 0 is selected and its binding read.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &prevTex);
    glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcA);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &dstA);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &eqRgb);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &eqA);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);

    // Init binds its own vertex array, buffers and texture, so it runs after the state has been
    // saved. On failure the code still falls through to the restore below.
    if (!program_ && !Init()) {
        failed_ = true;
    } else {
        glm::ivec2 size = rs.drawableSize();
        glUseProgram(program_);
        // The vertex shader divides positions by this size: on a 960-pixel-wide target x = 480
        // gives 480 / 960 * 2 - 1 = 0, the middle. Y is not flipped, so 0 is the bottom edge.
        glUniform2f(screenLoc_, static_cast<float>(size.x), static_cast<float>(size.y));
        glUniform1i(texLoc_, 0);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        // Alpha has its own source factor ONE so that an opaque target stays opaque: 0.5 drawn
        // over 1 gives 0.5 + 1 * 0.5 = 1, where SRC_ALPHA would leave 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Overlap is settled by draw order alone, later batches covering earlier ones, so the
        // depth test and depth writes are off.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)), list.vertices.data(), GL_STREAM_DRAW);
        // This fills ibo_, which came with the binding of vao_; it must not move above
        // glBindVertexArray.
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)), list.indices.data(), GL_STREAM_DRAW);
        for (size_t i = 0; i < list.batches.size(); ++i) {
            const UiBatch& b = list.batches[i];
            if (b.indexCount == 0) continue;
            glBindTexture(GL_TEXTURE_2D, names[i] ? names[i] : white_);
            // firstIndex counts indices while GL wants a byte offset: firstIndex 6 becomes 24.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
        }
    }

    // Restore.
    glBindVertexArray(static_cast<GLuint>(prevVao));
    // The array buffer binding is not part of a vertex array, so it is restored separately. The
    // element buffer binding came back with prevVao.
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(prevArray));
    glUseProgram(static_cast<GLuint>(prevProgram));
    // Unit 0 is still active here, the unit prevTex was read from. Restoring the active unit first
    // could put the texture on the wrong one.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(prevTex));
    glActiveTexture(static_cast<GLenum>(prevActive));
    glBlendEquationSeparate(static_cast<GLenum>(eqRgb), static_cast<GLenum>(eqA));
    glBlendFuncSeparate(static_cast<GLenum>(srcRgb), static_cast<GLenum>(dstRgb), static_cast<GLenum>(srcA), static_cast<GLenum>(dstA));
    if (blend) glEnable(GL_BLEND); else glDisable(GL_BLEND);
    if (depth) glEnable(GL_DEPTH_TEST); else glDisable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
    glDepthMask(depthMask);
}

}  // namespace engine::ui
