// The OpenGL 3.3 core back end (libepoxy), also OpenGL ES 3.0 on the web (engine/render/GlApi.h). The frame is drawn into an off-screen "screen"
// framebuffer and blitted to the window at the end, so screenshots and read-back work the
// same with a window and with the offscreen video driver.
#include <SDL.h>

#include <cstring>
#include <map>
#include <regex>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine::render {

namespace {

// A number per GL context seen, so handles made in a lost context are never reused.
int ContextGeneration() {
    // A context keeps its number whenever it is current again: the first one seen gets 1, the
    // second 2, and going back to the first gives 1 again. A second back end on the same context
    // therefore still recognises the textures and meshes uploaded by the first.
    static std::map<void*, int> generations;
    static int next = 1;
    void* ctx = SDL_GL_GetCurrentContext();
    auto it = generations.find(ctx);
    if (it != generations.end()) return it->second;
    generations[ctx] = next;
    return next++;
}

// A material property as the linked program sees it. ProgramFor fills these once, and Draw walks
// them to send values, with type choosing the glUniform call.
struct Uniform {
    int propertyId;
    GLint location;
    GLenum type;
};
// The unit is written into the program once, in ProgramFor. Draw then only has to bind a texture
// on that unit.
struct Sampler {
    int propertyId;
    GLint location;
    int unit;
};
// The cached build of one Shader at one version. Either id is non-zero and usable, or failed is
// set and Draw falls back to PlainColor. An entry with neither has not been built yet.
struct Program {
    GLuint id = 0;
    uint64_t version = 0;
    bool failed = false;
    // -1 is what glGetUniformLocation returns for a uniform the program does not use, so Draw
    // tests each location before it computes or sends a value.
    GLint objectToWorld = -1, worldToCamera = -1, projection = -1, mvp = -1, cameraPos = -1, time = -1;
    GLint fogColor = -1, fogParams = -1, ambient = -1, lightColor = -1, lightDir = -1;
    std::vector<Uniform> uniforms;
    std::vector<Sampler> samplers;
};

// The source line a compiler message points at ("0:12(5): error" from Mesa, "0(12) :" from
// others); 0 when there is none.
int ErrorLine(const std::string& log) {
    // The order of the two patterns matters. On "0:12(5)" the second would match "12(5)" and
    // report column 5 as the line, so the Mesa form is tried first and gives 12.
    std::smatch m;
    static const std::regex mesa(R"(\d+:(\d+)\(\d+\))"), other(R"(\d+\((\d+)\))");
    if (std::regex_search(log, m, mesa) || std::regex_search(log, m, other)) return std::stoi(m[1]);
    return 0;
}

// Whether the context offers an extension (Emscripten lists WebGL's with a "GL_" prefix).
bool HasExtension(const char* name) {
    GLint n = 0;
    // A core profile no longer returns the extensions as one string, so they are counted and
    // fetched by index.
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        // Both spellings match: asking for "EXT_color_buffer_float" also finds
        // "GL_EXT_color_buffer_float".
        if (e && (std::strcmp(e, name) == 0 || (std::strncmp(e, "GL_", 3) == 0 && std::strcmp(e + 3, name) == 0))) return true;
    }
    return false;
}

std::string SourceLine(const std::string& source, int line) {
    std::istringstream in(source);
    std::string text;
    for (int i = 1; std::getline(in, text); ++i)
        if (i == line) return text;
    return "";
}

// Within a frame, BeginFrame provides the screen framebuffer, BindTarget and SetView choose where
// and from where to draw, then Clear and Draw do the work and EndFrame shows it. GPU copies of
// textures, meshes and programs are made on first use and compared by version afterwards. The GL
// calls act on whichever context is current, so the one current at construction must be current
// for every later call, the destructor included.
class GlBackend final : public RenderBackend {
public:
    GlBackend() : generation_(ContextGeneration()) {
        // Set before the two tests below, which skip the extension search on desktop.
        desktop_ = GlIsDesktop();
        // OpenGL ES 3.0 (WebGL2) renders into R32F only with EXT_color_buffer_float and filters
        // it linearly only with OES_texture_float_linear; desktop 3.3 core has both.
        floatTargets_ = desktop_ || HasExtension("EXT_color_buffer_float");
        floatLinear_ = desktop_ || HasExtension("OES_texture_float_linear");
        if (!floatTargets_)
            Log::Warn("GL: no EXT_color_buffer_float; float render targets stay empty and read back as zero");
        // Missing texture samplers read this.
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        const uint8_t px[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // The default minification filter needs mipmaps. With this single level the texture would
        // be incomplete and sample as black instead of white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }

    // Deletes the objects the back end itself owns. Those of textures and meshes are recorded in
    // their own gpu structs and go through ReleaseTexture and ReleaseMesh.
    ~GlBackend() override {
        for (auto& [shader, p] : programs_)
            if (p.id) glDeleteProgram(p.id);
        glDeleteTextures(1, &white_);
        DeleteScreen();
    }

    bool isGL() const override { return true; }

    // Storage is rebuilt when the size changes or no framebuffer exists yet; otherwise the call
    // does nothing. It neither clears nor reliably leaves the screen bound, so BindTarget has to
    // follow before drawing.
    void BeginFrame(glm::ivec2 size) override {
        if (size != screenSize_ || !screenFbo_) {
            DeleteScreen();
            screenSize_ = size;
            glGenFramebuffers(1, &screenFbo_);
            glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
            glGenRenderbuffers(1, &screenColor_);
            glBindRenderbuffer(GL_RENDERBUFFER, screenColor_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, screenColor_);
            glGenRenderbuffers(1, &screenDepth_);
            glBindRenderbuffer(GL_RENDERBUFFER, screenDepth_);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, screenDepth_);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
                Log::Error("GL: the screen framebuffer ({} x {}) is incomplete", size.x, size.y);
        }
    }

    // Copies colour only, pixel for pixel, into framebuffer 0, the window's.
    void EndFrame() override {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // A scissor rectangle also cuts a blit, so one left on from the last draws would let only
        // part of the picture through.
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(0, 0, screenSize_.x, screenSize_.y, 0, 0, screenSize_.x, screenSize_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Binds the screen for reading and drawing again, so GL calls after the frame do not land
        // in the window. The loop below empties the error queue, so glGetError afterwards reports
        // nothing from this frame.
        glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
        while (glGetError() != GL_NO_ERROR) {
        }  // a window without a default framebuffer (offscreen) refuses the blit: harmless
    }

    // Chooses where Clear and Draw go; a null target means the screen. The size and format kept
    // here are needed later: Clear compares the viewport with targetSize_, and ApplyState turns
    // blending off when floatTarget_ is set.
    void BindTarget(RenderTexture* target, glm::ivec4 viewport) override {
        if (target) {
            // Must come before the bind, because the first call for a target is what creates its
            // framebuffer.
            EnsureTexture(*target);
            glBindFramebuffer(GL_FRAMEBUFFER, target->gpu.framebuffer);
            floatTarget_ = target->format() == TextureFormat::R32F;
            targetSize_ = {target->width(), target->height()};
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, screenFbo_);
            floatTarget_ = false;
            targetSize_ = screenSize_;
        }
        viewport_ = viewport;
        glViewport(viewport.x, viewport.y, viewport.z, viewport.w);
    }

    void Clear(bool color, bool depth, const Color& value) override {
        if (!color && !depth) return;
        // A camera that covers part of the target clears only its own rectangle.
        bool partial = viewport_ != glm::ivec4(0, 0, targetSize_.x, targetSize_.y);
        // glClear ignores the viewport but obeys the scissor. On a 1280 x 720 target with viewport
        // (0, 0, 640, 720), the scissor keeps the right half intact. If SetScissor already has a
        // rectangle active, that one bounds the clear and is left in place.
        if (partial && !scissor_) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(viewport_.x, viewport_.y, viewport_.z, viewport_.w);
        }
        glClearColor(value.r, value.g, value.b, value.a);
        // glClear obeys the write masks. After a shader with zWrite off, the depth buffer would
        // keep its old values unless the mask is opened first.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        // Keeps the cache in step with the glDepthMask call above; otherwise ApplyState could skip
        // a change it needs to make.
        zWrite_ = 1;
#ifdef __EMSCRIPTEN__
        glClearDepthf(1.0f);  // OpenGL ES has only the float form
#else
        glClearDepth(1.0);
#endif
        glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
        if (partial && !scissor_) glDisable(GL_SCISSOR_TEST);
    }

    // The rectangle is in GL window coordinates, with the origin at the lower left. The flag tells
    // Clear not to replace or disable the caller's scissor.
    void SetScissor(std::optional<glm::ivec4> rect) override {
        scissor_ = rect.has_value();
        if (rect) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(rect->x, rect->y, rect->z, rect->w);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
    }

    // Copies the view state, but its settings member is a pointer: the RenderSettings it names
    // must stay alive until the last Draw that uses this view.
    void SetView(const ViewState& view) override { view_ = view; }

    // Uploads the mesh if it changed, picks the program, sends the built-in uniforms, then the
    // material ones, binds textures, sets the fixed state and issues one draw call for one
    // sub-mesh. Vertex data, programs and textures are created here on first use, so the first
    // draw of something new costs more than later ones.
    void Draw(const DrawCall& call) override {
        const Mesh& mesh = *call.mesh;
        if (!UploadMesh(mesh) || !mesh.gpu.valid) return;
        Program& p = ProgramFor(*call.shader);
        // The second lookup may insert into programs_ while p is still referenced. That is sound
        // because std::map does not move its elements; a container that reallocates would leave p
        // dangling.
        Program& use = p.failed ? ProgramFor(*PlainShader()) : p;
        if (!use.id) return;
        // Taken from the requested shader even when PlainColor stands in, so the fallback keeps
        // the original blend, depth and cull settings.
        const ShaderDef& def = call.shader->def();
        glUseProgram(use.id);

        const Mat4& model = *call.objectToWorld;
        // Applied right to left: object to world, world to camera, then projection.
        Mat4 mvp = view_.projection * view_.worldToCamera * model;
        if (use.objectToWorld >= 0) glUniformMatrix4fv(use.objectToWorld, 1, GL_FALSE, &model[0][0]);
        if (use.worldToCamera >= 0) glUniformMatrix4fv(use.worldToCamera, 1, GL_FALSE, &view_.worldToCamera[0][0]);
        if (use.projection >= 0) glUniformMatrix4fv(use.projection, 1, GL_FALSE, &view_.projection[0][0]);
        if (use.mvp >= 0) glUniformMatrix4fv(use.mvp, 1, GL_FALSE, &mvp[0][0]);
        if (use.cameraPos >= 0) glUniform3fv(use.cameraPos, 1, &view_.cameraPosition[0]);
        if (use.time >= 0) glUniform1f(use.time, view_.time);
        if (const RenderSettings* s = view_.settings) {
            if (use.fogColor >= 0) glUniform4fv(use.fogColor, 1, &s->fogColor[0]);
            // Start and end distance go in x and y; z is 1 with fog on and 0 with it off, so a
            // shader can multiply by it instead of branching.
            if (use.fogParams >= 0) glUniform3f(use.fogParams, s->fogStartDistance, s->fogEndDistance, s->fog ? 1.0f : 0.0f);
            if (use.ambient >= 0) glUniform4fv(use.ambient, 1, &s->ambientColor[0]);
            if (use.lightColor >= 0) glUniform4fv(use.lightColor, 1, &s->lightColor[0]);
            if (use.lightDir >= 0) {
                // Normalising a vector of length zero would divide by zero and give NaN lighting,
                // so a direction shorter than 1e-6 becomes straight down.
                Vec3 d = glm::length(s->lightDirection) > 1e-6f ? glm::normalize(s->lightDirection) : Vec3(0, -1, 0);
                glUniform3fv(use.lightDir, 1, &d[0]);
            }
        }
        for (const Uniform& u : use.uniforms) {
            const PropertyValue* v = Lookup(call, u.propertyId);
            static const PropertyValue kZero;
            // A property that no sheet sets still gets a default PropertyValue. Uniforms keep
            // their value between draws, so skipping it would show the previous object's value on
            // this one.
            const PropertyValue& val = v ? *v : kZero;
            switch (u.type) {
                case GL_FLOAT: glUniform1f(u.location, val.vector.x); break;
                case GL_FLOAT_VEC2: glUniform2fv(u.location, 1, &val.vector[0]); break;
                case GL_FLOAT_VEC3: glUniform3fv(u.location, 1, &val.vector[0]); break;
                case GL_FLOAT_VEC4: glUniform4fv(u.location, 1, &val.vector[0]); break;
                case GL_FLOAT_MAT4: glUniformMatrix4fv(u.location, 1, GL_FALSE, &val.matrix[0][0]); break;
                case GL_INT:
                // Integers and booleans travel in the float vector's x, and the cast drops the
                // fraction: 2.9 arrives as 2.
                case GL_BOOL: glUniform1i(u.location, static_cast<int>(val.vector.x)); break;
                default: break;
            }
        }
        for (const Sampler& s : use.samplers) {
            const PropertyValue* v = Lookup(call, s.propertyId);
            // EnsureTexture binds on the active unit: select this sampler's unit first, or
            // an upload would rebind the unit of the sampler before it.
            glActiveTexture(GL_TEXTURE0 + s.unit);
            GLuint tex = (v && v->texture) ? EnsureTexture(*v->texture) : white_;
            glBindTexture(GL_TEXTURE_2D, tex ? tex : white_);
        }
        // Back to unit 0, which no program samples, so that EnsureTexture calls outside this loop
        // do not replace a material's texture.
        glActiveTexture(GL_TEXTURE0);

        // Has to follow the sampler loop: EnsureTexture may create a render texture there, and
        // that opens the depth mask.
        ApplyState(def, model);
        glBindVertexArray(mesh.gpu.vao);
        size_t offset = 0;
        // UploadMesh puts the indices of all sub-meshes into one buffer in order, so the start is
        // the sum of the earlier counts. With 36 and 6 indices before it, sub-mesh 2 starts at
        // index 42, byte 168.
        for (int i = 0; i < call.subMesh && i < mesh.subMeshCount(); ++i) offset += mesh.indices(i).size();
        const auto& idx = mesh.indices(call.subMesh);
        if (!idx.empty()) {
            GLenum mode = mesh.topology(call.subMesh) == MeshTopology::Lines ? GL_LINES : GL_TRIANGLES;
            glDrawElements(mode, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, reinterpret_cast<const void*>(offset * sizeof(uint32_t)));
        }
        glBindVertexArray(0);
    }

    // Rows come in glReadPixels order, bottom row first.
    bool ReadScreen(Image& out) override {
        out.Resize(screenSize_.x, screenSize_.y);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, screenFbo_);
        glReadPixels(0, 0, screenSize_.x, screenSize_.y, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
        RestoreRead();
        return true;
    }

    // Gives 8-bit RGBA whatever the target's format. RGBA8 is read as it is; R32F becomes an
    // opaque grey image.
    bool ReadTarget(const RenderTexture& t, Image& out) override {
        EnsureTexture(t);
        out.Resize(t.width(), t.height());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.gpu.framebuffer);
        if (t.format() == TextureFormat::RGBA8) {
            glReadPixels(0, 0, t.width(), t.height(), GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
        } else {
            ReadRedFloats(t, floats_);
            for (size_t i = 0; i < floats_.size(); ++i) {
                // Clamps to 0..1 and rounds to the nearest step: 0.25 gives 63.75 + 0.5 = 64.25,
                // stored as 64. Values outside the range end as 0 or 255, so ReadTargetFloats is
                // the one to use for exact data.
                auto g = static_cast<uint8_t>(glm::clamp(floats_[i], 0.0f, 1.0f) * 255.0f + 0.5f);
                std::memset(&out.rgba[i * 4], g, 3);
                out.rgba[i * 4 + 3] = 255;
            }
        }
        RestoreRead();
        return true;
    }

    bool ReadTargetFloats(const RenderTexture& t, std::vector<float>& out) override {
        EnsureTexture(t);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, t.gpu.framebuffer);
        ReadRedFloats(t, out);
        RestoreRead();
        return true;
    }

    // The red channel of the bound read framebuffer. OpenGL ES reads float colour buffers
    // only as RGBA; the desktop reads the one channel directly.
    void ReadRedFloats(const RenderTexture& t, std::vector<float>& out) {
        const size_t n = static_cast<size_t>(t.width()) * t.height();
        // Zeroed before the early return below, so a context that cannot render floats still
        // yields a full-size buffer.
        out.assign(n, 0.0f);
        if (!floatTargets_) return;
        if (desktop_) {
            glReadPixels(0, 0, t.width(), t.height(), GL_RED, GL_FLOAT, out.data());
            return;
        }
        rgbaFloats_.resize(n * 4);
        glReadPixels(0, 0, t.width(), t.height(), GL_RGBA, GL_FLOAT, rgbaFloats_.data());
        // Keeps every fourth float, the red of each RGBA pixel.
        for (size_t i = 0; i < n; ++i) out[i] = rgbaFloats_[i * 4];
    }

    // Copies on the GPU, lower-left corners aligned and without scaling, so dst must be at least
    // as large as src. The pixels held on the CPU side of dst are not updated.
    void CopyTexture(const RenderTexture& src, Texture& dst) override {
        EnsureTexture(src);
        // Any pending upload of dst happens here, before the copy, and its version is recorded.
        // The next EnsureTexture therefore leaves the copied picture alone until the version
        // changes. It also has to precede the read bind below, since creating a framebuffer
        // rebinds both framebuffer targets.
        GLuint d = EnsureTexture(dst);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, src.gpu.framebuffer);
        glBindTexture(GL_TEXTURE_2D, d);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, src.width(), src.height());
        RestoreRead();
    }

    // Brings the GPU copy up to date and returns its name, leaving it bound to the active texture
    // unit. It creates storage once, uploads pixels when the version differs, and sends filter and
    // wrap only when they changed. The parameter is const, yet its gpu record is written.
    uint32_t EnsureTexture(const Texture& t) override {
        detail::GpuTexture& g = t.gpu;
        if (g.generation != generation_) g = {};  // made in another context: start over
        bool fresh = g.texture == 0;
        if (fresh) {
            glGenTextures(1, &g.texture);
            g.generation = generation_;
        }
        glBindTexture(GL_TEXTURE_2D, g.texture);
        if (fresh) {
            if (t.format() == TextureFormat::R32F)
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, t.width(), t.height(), 0, GL_RED, GL_FLOAT, nullptr);
            else
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        }
        // Render textures are left out because their contents come from drawing, not from CPU
        // pixels.
        if (!t.isRenderTexture() && g.uploadedVersion != t.version() && !t.pixels().empty()) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.width(), t.height(), GL_RGBA, GL_UNSIGNED_BYTE, t.pixels().rgba.data());
            g.uploadedVersion = t.version();
        }
        auto filter = static_cast<uint8_t>(t.filterMode), wrap = static_cast<uint8_t>(t.wrapMode);
        if (g.filter != filter) {
            // Without linear float filtering, a linearly filtered R32F texture counts as
            // incomplete and samples as black, so it falls back to nearest.
            const bool nearest = t.filterMode == FilterMode::Point || (t.format() == TextureFormat::R32F && !floatLinear_);
            GLint f = nearest ? GL_NEAREST : GL_LINEAR;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
            g.filter = filter;
        }
        if (g.wrap != wrap) {
            GLint w = t.wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
            g.wrap = wrap;
        }
        if (fresh && t.isRenderTexture()) {
            const auto& rt = static_cast<const RenderTexture&>(t);
            // This can run in the middle of a Draw, when a material samples a target nothing has
            // rendered to yet. The current framebuffer is saved here and bound again at the end,
            // or the rest of the frame would go into this texture.
            GLint previous = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
            glGenFramebuffers(1, &g.framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, g.framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
            if (rt.depthBits() > 0) {
                // 16 and 24 select those formats; any other positive count, such as 32, gets the
                // 32-bit float format. Zero skips the depth attachment altogether.
                GLenum fmt = rt.depthBits() == 16 ? GL_DEPTH_COMPONENT16 : rt.depthBits() == 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT32F;
                glGenRenderbuffers(1, &g.depth);
                glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
                glRenderbufferStorage(GL_RENDERBUFFER, fmt, t.width(), t.height());
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
            }
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
                Log::Error("GL: render texture {} x {} (depth {}) is incomplete", t.width(), t.height(), rt.depthBits());
            // An undefined target would show garbage before its first render.
            glClearColor(0, 0, 0, 0);
            // The depth part of the clear needs the mask open, and zWrite_ records the change for
            // ApplyState.
            glDepthMask(GL_TRUE);
            zWrite_ = 1;
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        }
        return g.texture;
    }

    void ReleaseTexture(detail::GpuTexture& g) override {
        // Names from another context may belong to unrelated objects in this one, so they are
        // forgotten without being deleted.
        if (g.generation == generation_) {
            if (g.framebuffer) glDeleteFramebuffers(1, &g.framebuffer);
            if (g.depth) glDeleteRenderbuffers(1, &g.depth);
            if (g.texture) glDeleteTextures(1, &g.texture);
        }
        // Clearing the record makes a second release harmless and lets EnsureTexture build the
        // texture anew.
        g = {};
    }

    // Follows the same generation rule as ReleaseTexture. After the reset, the next UploadMesh
    // creates fresh buffers.
    void ReleaseMesh(detail::GpuMesh& g) override {
        if (g.generation == generation_) {
            if (g.vao) glDeleteVertexArrays(1, &g.vao);
            if (g.vbo) glDeleteBuffers(1, &g.vbo);
            if (g.ibo) glDeleteBuffers(1, &g.ibo);
        }
        g = {};
    }

private:
    static const Shader* PlainShader() {
        // Looked up on the first call and held for the rest of the program, so the pointer handed
        // out stays valid.
        static std::shared_ptr<Shader> plain = Shader::Find("PlainColor");
        return plain.get();
    }

    // Slot block, then renderer block, then the material.
    static const PropertyValue* Lookup(const DrawCall& call, int id) {
        // A linear search through one sheet. A null sheet counts as having no values, so a call
        // may leave out either block. The first sheet that has the id wins, and later ones are not
        // looked at.
        auto find = [id](const PropertySheet* s) -> const PropertyValue* {
            if (!s) return nullptr;
            for (const PropertyValue& v : s->values())
                if (v.id == id) return &v;
            return nullptr;
        };
        if (auto* v = find(call.slotBlock)) return v;
        if (auto* v = find(call.rendererBlock)) return v;
        return find(call.material);
    }

    // Elsewhere framebuffers are bound for reading and drawing together. The read-back methods
    // move only the read side, and this brings it back to the one being drawn to.
    void RestoreRead() {
        GLint draw = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(draw));
    }

    void DeleteScreen() {
        if (screenFbo_) glDeleteFramebuffers(1, &screenFbo_);
        if (screenColor_) glDeleteRenderbuffers(1, &screenColor_);
        if (screenDepth_) glDeleteRenderbuffers(1, &screenDepth_);
        screenFbo_ = screenColor_ = screenDepth_ = 0;
    }

    // Sends only the state that differs from the cached values. Code that changes blending, depth,
    // culling or winding elsewhere must update the matching member, as Clear does with zWrite_, or
    // a needed change is skipped here.
    void ApplyState(const ShaderDef& def, const Mat4& model) {
        int blend = floatTarget_ ? 0 : static_cast<int>(def.blend);  // float targets do not blend
        if (blend != blend_) {
            blend_ = blend;
            if (def.blend == BlendMode::Opaque || blend == 0) {
                glDisable(GL_BLEND);
            } else {
                glEnable(GL_BLEND);
                if (def.blend == BlendMode::Alpha)
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                else if (def.blend == BlendMode::Additive)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
                else
                    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            }
        }
        int zw = def.zWrite ? 1 : 0;
        if (zw != zWrite_) {
            glDepthMask(def.zWrite ? GL_TRUE : GL_FALSE);
            zWrite_ = zw;
        }
        int zt = def.zTest ? 1 : 0;
        if (zt != zTest_) {
            if (def.zTest) {
                glEnable(GL_DEPTH_TEST);
                // Less-or-equal lets a second pass over the same geometry draw at equal depth.
                glDepthFunc(GL_LEQUAL);
            } else {
                glDisable(GL_DEPTH_TEST);
            }
            zTest_ = zt;
        }
        int cull = static_cast<int>(def.cull);
        if (cull != cull_) {
            if (def.cull == CullMode::Off) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glCullFace(def.cull == CullMode::Back ? GL_BACK : GL_FRONT);
            }
            cull_ = cull;
        }
        // Mirroring matrices (the camera's z flip, negative scales) turn the winding over.
        float det = glm::determinant(glm::mat3(view_.worldToCamera * model));
        // A negative determinant means the transform mirrors. A camera matrix that flips z with an
        // unscaled model gives -1, so clockwise is front; scaling that model by -1 in x gives +1
        // and counter-clockwise. Without this, culling would remove the wrong faces.
        int front = det < 0 ? 1 : 0;
        if (front != frontCw_) {
            glFrontFace(front ? GL_CW : GL_CCW);
            frontCw_ = front;
        }
    }

    // Rebuilds both buffers whenever the mesh version changes. Its result is true even for a mesh
    // with bad indices; that case is reported through gpu.valid, which Draw checks as well.
    bool UploadMesh(const Mesh& mesh) {
        detail::GpuMesh& g = mesh.gpu;
        // The old names belong to another context, so they are dropped without a delete and new
        // objects are made below.
        if (g.generation != generation_) g = {};
        if (g.vao && g.uploadedVersion == mesh.version()) return true;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            g.generation = generation_;
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            // Twelve floats, 48 bytes, per vertex: position at byte 0, normal at 12, texture
            // coordinate at 24 and colour at 32. The shaders' attribute locations 0 to 3 and the
            // fill loop below must agree with this layout.
            const GLsizei stride = 12 * sizeof(float);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
        } else {
            glBindVertexArray(g.vao);
            // The vertex array remembers its index buffer but not the GL_ARRAY_BUFFER binding, so
            // only the vertex buffer needs binding again before glBufferData.
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        }
        size_t n = mesh.vertices().size();
        const auto& V = mesh.vertices();
        const auto& N = mesh.normals();
        const auto& U = mesh.uvs();
        const auto& C = mesh.colors();
        interleaved_.resize(n * 12);
        for (size_t i = 0; i < n; ++i) {
            float* o = &interleaved_[i * 12];
            // Normals, coordinates and colours may be shorter than the vertex list. The missing
            // entries get an upward normal, zero coordinates and Color(1).
            Vec3 nn = i < N.size() ? N[i] : Vec3(0, 1, 0);
            Vec2 uv = i < U.size() ? U[i] : Vec2(0);
            Color c = i < C.size() ? C[i] : Color(1);
            o[0] = V[i].x, o[1] = V[i].y, o[2] = V[i].z;
            o[3] = nn.x, o[4] = nn.y, o[5] = nn.z;
            o[6] = uv.x, o[7] = uv.y;
            o[8] = c.r, o[9] = c.g, o[10] = c.b, o[11] = c.a;
        }
        indices_.clear();
        g.valid = true;
        for (int s = 0; s < mesh.subMeshCount(); ++s)
            for (uint32_t i : mesh.indices(s)) {
                // An index equal to n is already out of range: 4 vertices allow 0 to 3. Drawing
                // with it would make the GPU read past the vertex buffer, so a single bad index
                // disables the whole mesh.
                if (i >= n) g.valid = false;
                indices_.push_back(i);
            }
        if (!g.valid) Log::Warn("Mesh '{}': an index names a vertex past its {} vertices; the mesh is not drawn", mesh.name, n);
        GLenum usage = mesh.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved_.size() * sizeof(float)), interleaved_.data(), usage);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(), usage);
        glBindVertexArray(0);
        // Recorded for an invalid mesh too, so the warning appears once per version instead of on
        // every draw.
        g.uploadedVersion = mesh.version();
        return true;
    }

    // Returns the compiled stage, which the caller must delete, or 0 after logging the error
    // together with the offending source line.
    GLuint CompileStage(GLenum stage, const Shader& shader, const std::string& body) {
        std::string header = GlslVersionHeader(desktop_);
        // The version header must come first in GLSL. Resetting the line count after it makes
        // compiler messages refer to lines of the body, which is what SourceLine searches.
        std::string full = header + "#line 1\n" + body;
        GLuint s = glCreateShader(stage);
        const char* src = full.c_str();
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            GLint len = 0;
            glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
            // The reported length includes the terminating NUL and may be 0, hence at least one
            // byte. The trailing NULs and newlines are trimmed below so the message fits on one
            // log line.
            std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
            glGetShaderInfoLog(s, len, nullptr, log.data());
            while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
            int line = ErrorLine(log);
            Log::Error("Shader '{}': the {} stage failed to compile at line {}: \"{}\" ({}); drawing it with PlainColor", shader.name(),
                       stage == GL_VERTEX_SHADER ? "vertex" : "fragment", line, SourceLine(body, line), log);
            glDeleteShader(s);
            return 0;
        }
        return s;
    }

    // Returns the cached program for the shader, building it when it is new or its version moved
    // on. The reference stays valid while programs_ keeps the entry; callers must check failed and
    // id before using it.
    Program& ProgramFor(const Shader& shader) {
        Program& p = programs_[&shader];
        if (p.id || p.failed) {
            // Failures are cached as well, so a broken shader is compiled and logged once per
            // version, and editing it triggers another try.
            if (p.version == shader.version()) return p;
            if (p.id) glDeleteProgram(p.id);
            p = {};
        }
        p.version = shader.version();
        GLuint vs = CompileStage(GL_VERTEX_SHADER, shader, shader.def().vertexSource);
        // The fragment stage is skipped when the vertex stage failed, so at this point only vs can
        // need deleting on the error path.
        GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, shader, shader.def().fragmentSource) : 0;
        if (!vs || !fs) {
            if (vs) glDeleteShader(vs);
            p.failed = true;
            const_cast<Shader&>(shader).compileFailed = true;
            return p;
        }
        GLuint id = glCreateProgram();
        glAttachShader(id, vs);
        glAttachShader(id, fs);
        glLinkProgram(id);
        // Deleting an attached shader only marks it; GL frees it together with the program. Both
        // outcomes of the link are therefore covered by one glDeleteProgram.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(id, sizeof log, nullptr, log);
            Log::Error("Shader '{}': linking failed ({}); drawing it with PlainColor", shader.name(), log);
            glDeleteProgram(id);
            p.failed = true;
            const_cast<Shader&>(shader).compileFailed = true;
            return p;
        }
        // Set only after a successful link, so a non-zero id means the program can be used.
        p.id = id;
        p.objectToWorld = glGetUniformLocation(id, "u_ObjectToWorld");
        p.worldToCamera = glGetUniformLocation(id, "u_WorldToCamera");
        p.projection = glGetUniformLocation(id, "u_Projection");
        p.mvp = glGetUniformLocation(id, "u_MVP");
        p.cameraPos = glGetUniformLocation(id, "u_CameraPos");
        p.time = glGetUniformLocation(id, "u_Time");
        p.fogColor = glGetUniformLocation(id, "u_FogColor");
        p.fogParams = glGetUniformLocation(id, "u_FogParams");
        p.ambient = glGetUniformLocation(id, "u_AmbientColor");
        p.lightColor = glGetUniformLocation(id, "u_LightColor");
        p.lightDir = glGetUniformLocation(id, "u_LightDir");
        // Every other active uniform is a material property of the same name.
        GLint count = 0;
        glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
        // glUniform1i writes to the program in use, so it has to be current while the sampler
        // units are assigned.
        glUseProgram(id);
        int unit = 1;  // unit 0 stays free for uploads
        for (GLint i = 0; i < count; ++i) {
            char name[256];
            GLsizei len = 0;
            GLint size = 0;
            GLenum type = 0;
            glGetActiveUniform(id, static_cast<GLuint>(i), sizeof name, &len, &size, &type, name);
            std::string n(name, static_cast<size_t>(len));
            // GL reports an array under its first element: "tints[0]" is cut to "tints" so that it
            // matches the property name.
            if (auto b = n.find('['); b != std::string::npos) n.resize(b);
            // The u_ prefix is reserved for values the back end sends itself, so a material
            // property with such a name would never reach the shader.
            if (n.rfind("u_", 0) == 0 || n.rfind("gl_", 0) == 0) continue;
            GLint loc = glGetUniformLocation(id, n.c_str());
            // Active uniforms inside a uniform block have no location and cannot be set with
            // glUniform calls.
            if (loc < 0) continue;
            int prop = Shader::PropertyToID(n);
            if (type == GL_SAMPLER_2D) {
                glUniform1i(loc, unit);
                // Samplers take units 1, 2, 3 and so on, in the order GL lists them.
                p.samplers.push_back({prop, loc, unit++});
            } else {
                p.uniforms.push_back({prop, loc, type});
            }
        }
        glUseProgram(0);
        return p;
    }

    // Compared with the generation stored in each texture and mesh to tell whether their GL names
    // belong to this context.
    int generation_;
    bool desktop_ = true;
    bool floatTargets_ = true;  // R32F can be rendered into
    bool floatLinear_ = true;   // R32F can be filtered linearly (else nearest)
    GLuint white_ = 0;
    GLuint screenFbo_ = 0, screenColor_ = 0, screenDepth_ = 0;
    glm::ivec2 screenSize_{0, 0};
    glm::ivec2 targetSize_{0, 0};
    // x, y, width and height from the last BindTarget.
    glm::ivec4 viewport_{0};
    bool floatTarget_ = false;
    bool scissor_ = false;
    ViewState view_;
    std::map<const Shader*, Program> programs_;
    // This and the next three are scratch buffers, kept as members so that repeated uploads and
    // read-backs reuse their capacity instead of allocating.
    std::vector<float> interleaved_;
    std::vector<uint32_t> indices_;
    std::vector<float> floats_;
    std::vector<float> rgbaFloats_;
    // The last state sent by ApplyState. -1 equals none of the values it compares, so the first
    // draw sends everything, whatever state the context was in.
    int blend_ = -1, zWrite_ = -1, zTest_ = -1, cull_ = -1, frontCw_ = -1;
};

}  // namespace

// Returns null when OpenGL cannot be used. The checks run before construction because the
// GlBackend constructor already makes GL calls.
std::unique_ptr<RenderBackend> MakeGlBackend() {
    if (!SDL_GL_GetCurrentContext()) {
        Log::Warn("RenderSystem::UseGL: no OpenGL context is current; keeping the null renderer (create the window first)");
        return nullptr;
    }
    int version = GlVersion();
    bool desktop = GlIsDesktop();
    // The version is major * 10 + minor. Desktop 3.2 gives 32 and is refused, while ES 3.0 gives
    // 30 and passes its own lower limit.
    if (desktop ? version < 33 : version < 30) {
        Log::Warn("RenderSystem::UseGL: OpenGL {}.{} is too old (3.3 core or ES 3.0 needed); keeping the null renderer", version / 10,
                  version % 10);
        return nullptr;
    }
    return std::make_unique<GlBackend>();
}

}  // namespace engine::render
