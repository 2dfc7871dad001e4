#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PassOrder.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine::render {

namespace {

// Set by UseGL and cleared by UseNull, so it points at a live GL back end or is null. With only
// the null back end in use it stays null, which resources read as having no GPU side.
thread_local RenderBackend* activeGl = nullptr;

// One thing to draw in a camera pass (its place in the order is sorted separately).
struct PassItem {
    DrawCall call;
};

// Four floats handled at once (a compiler vector: the same IEEE operations per lane as the
// plain expressions).
typedef float Float4 __attribute__((vector_size(16)));
typedef int Int4 __attribute__((vector_size(16)));

// The six clip planes of a view-projection matrix, taken once per camera and pass, lane by
// lane: planes 0-3 in the first vectors, 4-5 in the second, whose last two lanes hold a plane
// no box is outside of (zero normal, w = 1).
struct Frustum {
    Float4 px[2], py[2], pz[2], pw[2];  // plane normal and offset
    Float4 ax[2], ay[2], az[2];          // absolute normal
    explicit Frustum(const Mat4& vp) {
        Mat4 t = glm::transpose(vp);
        const Vec4 p[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
        for (int v = 0; v < 2; ++v) px[v] = py[v] = pz[v] = ax[v] = ay[v] = az[v] = Float4{0, 0, 0, 0}, pw[v] = Float4{1, 1, 1, 1};
        for (int i = 0; i < 6; ++i) {
            const int v = i / 4, lane = i % 4;
            const Vec3 a = glm::abs(Vec3(p[i]));
            px[v][lane] = p[i].x;
            py[v][lane] = p[i].y;
            pz[v][lane] = p[i].z;
            pw[v][lane] = p[i].w;
            ax[v][lane] = a.x;
            ay[v][lane] = a.y;
            az[v][lane] = a.z;
        }
    }
};

// Whether the box reaches the inner side of every plane: for each plane the centre's signed
// distance, dot(n, c) + w, must not be below minus the box's reach along it, dot(|n|, e). The
// dot products are written out in the order of glm::dot ((x + y) + z), so the answer is the
// same to the bit as computing them one plane at a time.
bool BoxVisible(const Frustum& f, const Bounds& b) {
    const Vec3 c = b.center, e = b.extents;
    const Float4 cx = {c.x, c.x, c.x, c.x}, cy = {c.y, c.y, c.y, c.y}, cz = {c.z, c.z, c.z, c.z};
    const Float4 ex = {e.x, e.x, e.x, e.x}, ey = {e.y, e.y, e.y, e.y}, ez = {e.z, e.z, e.z, e.z};
    Int4 outside = {0, 0, 0, 0};
    for (int v = 0; v < 2; ++v) {
        const Float4 r = (f.ax[v] * ex + f.ay[v] * ey) + f.az[v] * ez;
        const Float4 d = ((f.px[v] * cx + f.py[v] * cy) + f.pz[v] * cz) + f.pw[v];
        outside |= d < -r;
    }
    return (outside[0] | outside[1] | outside[2] | outside[3]) == 0;
}

// The shader a renderer's material draws with in a pass, or nullptr when the replacement's tag
// rules skip it.
const Shader* PassShader(const Material& m, const Shader* replacement, const std::string& tag) {
    const Shader* own = m.shader().get();
    if (!replacement) return own;
    if (!tag.empty()) {
        // The material's own shader must carry the tag. If the replacement has a value for it, the
        // two values must match: a replacement tagged Opaque skips a material tagged Transparent.
        // A replacement with no value accepts whatever value the material has.
        if (!own || !own->HasTag(tag)) return nullptr;
        const std::string& want = replacement->GetTag(tag);
        if (!want.empty() && want != own->GetTag(tag)) return nullptr;
    }
    return replacement;
}

}  // namespace

// Everything a pass needs, kept between frames so passes allocate nothing once warm.
struct PassScratch {
    std::vector<PassItem> items;
    std::vector<PassKey> keys, sortBuffer;
};

namespace {

// The distance of a world point in front of the camera: minus the z of worldToCamera * (p, 1),
// with the additions in the order of the full matrix product.
float ViewDepth(const Mat4& worldToCamera, const Vec3& p) {
    const Mat4& m = worldToCamera;
    return -((m[0].z * p.x + m[1].z * p.y) + (m[2].z * p.z + m[3].z * 1.0f));
}

}  // namespace

// Starting on the null back end means the drawing methods can use backend_ without a null check.
// The subscription is what makes RunPhase receive the Render phase.
RenderSystem::RenderSystem(World& world) : world_(world), backend_(MakeNullBackend()) {
    world.Subscribe(FramePhase::Render, *this);
}

// Going through UseNull also clears activeGl, which would otherwise dangle once backend_ is
// destroyed.
RenderSystem::~RenderSystem() { UseNull(); }

RenderSystem& RenderSystem::Of(World& world) { return world.GetSystem<RenderSystem>(); }

RenderBackend* RenderSystem::ActiveBackend() { return activeGl; }

bool RenderSystem::UseGL() {
    if (isGL()) return true;
    auto gl = MakeGlBackend();
    if (!gl) return false;
    // The old back end is replaced only after the GL one exists, so a failed switch leaves the
    // system as it was.
    backend_ = std::move(gl);
    activeGl = backend_.get();
    return true;
}

void RenderSystem::UseNull() {
    if (!isGL()) return;
    // Another RenderSystem on this thread may have called UseGL later. Its pointer must survive,
    // so only this system's own is cleared, and that before the back end is destroyed.
    if (activeGl == backend_.get()) activeGl = nullptr;
    activeTarget_ = nullptr;
    backend_ = MakeNullBackend();
}

bool RenderSystem::isGL() const { return backend_ && backend_->isGL(); }

void RenderSystem::SetDrawableSize(glm::ivec2 size) {
    if (size.x < 1 || size.y < 1) {
        Log::Warn("RenderSystem::SetDrawableSize: {} x {} is not a size; ignored", size.x, size.y);
        return;
    }
    drawableSize_ = size;
}

int RenderSystem::AddOverlay(int order, std::function<void(RenderSystem&)> draw) {
    int id = nextOverlayId_++;
    Overlay o{id, order, std::move(draw)};
    // upper_bound places a new overlay after those of equal order, so ties draw in the order they
    // were added. The list stays sorted and RenderFrame need not sort it.
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order, [](int ord, const Overlay& x) { return ord < x.order; });
    overlays_.insert(at, std::move(o));
    return id;
}

void RenderSystem::RemoveOverlay(int id) {
    std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

void RenderSystem::RequestScreenshot(std::string path) { screenshots_.push_back(std::move(path)); }

void RenderSystem::DrawMesh(std::shared_ptr<const Mesh> mesh, const Mat4& objectToWorld, std::shared_ptr<const Material> material, int layer,
                            const Camera* camera, const MaterialPropertyBlock* block, int subMesh) {
    if (!mesh || !material) {
        Log::Warn("RenderSystem::DrawMesh: needs a mesh and a material; nothing drawn");
        return;
    }
    QueuedDraw& q = queued_.emplace_back();
    q.mesh = std::move(mesh);
    q.material = std::move(material);
    q.matrix = objectToWorld;
    q.layer = layer;
    q.camera = camera;
    // The block is copied, so the caller may change or reuse its own before the frame is drawn. An
    // empty block is stored as null.
    q.block = block && !block->isEmpty() ? std::make_shared<MaterialPropertyBlock>(*block) : nullptr;
    q.subMesh = subMesh;
}

void RenderSystem::DrawMeshNow(const Mesh& mesh, const Mat4& objectToWorld, const Material& material, const Mat4& worldToCamera,
                               const Mat4& projection, const MaterialPropertyBlock* block, int subMesh) {
    ViewState view;
    view.worldToCamera = worldToCamera;
    view.projection = projection;
    // The inverse of the view matrix is the camera's placement in the world, and its last column
    // is the position.
    view.cameraPosition = Vec3(glm::inverse(worldToCamera)[3]);
    view.settings = &settings;
    view.time = static_cast<float>(world_.time().time);
    backend_->SetView(view);
    DrawCall call;
    call.mesh = &mesh;
    call.subMesh = subMesh;
    call.objectToWorld = &objectToWorld;
    call.material = &material;
    call.shader = material.shader().get();
    call.rendererBlock = block;
    backend_->Draw(call);
    // RenderFrame resets building_ at its start, so this draw shows up in stats() only if made
    // during a frame, for instance from an overlay.
    ++building_.drawCalls;
}

void RenderSystem::SetRenderTarget(RenderTexture* target) {
    // The pointer is not owned. The target must stay alive until another is set, because
    // RenderCamera reads its size again when it rebinds it.
    activeTarget_ = target;
    glm::ivec2 size = target ? glm::ivec2(target->width(), target->height()) : drawableSize_;
    backend_->BindTarget(target, {0, 0, size.x, size.y});
}

void RenderSystem::ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color) {
    backend_->Clear(clearColor, clearDepth, color);
}

void RenderSystem::SetScissor(std::optional<glm::ivec4> rect) { backend_->SetScissor(rect); }

void RenderSystem::CopyTexture(const RenderTexture& source, Texture& destination) {
    if (source.width() != destination.width() || source.height() != destination.height()) {
        Log::Warn("RenderSystem::CopyTexture: sizes differ ({} x {} into {} x {}); ignored", source.width(), source.height(),
                  destination.width(), destination.height());
        return;
    }
    backend_->CopyTexture(source, destination);
}

bool RenderSystem::ReadScreen(Image& out) {
    out.Resize(drawableSize_.x, drawableSize_.y);
    return backend_->ReadScreen(out);
}

void RenderSystem::Register(MeshRenderer& r) {
    // The search keeps a renderer that registers twice from being drawn twice.
    if (std::find(renderers_.begin(), renderers_.end(), &r) == renderers_.end()) renderers_.push_back(&r);
}
void RenderSystem::Unregister(MeshRenderer& r) { std::erase(renderers_, &r); }
void RenderSystem::Register(Camera& c) {
    if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
}
void RenderSystem::Unregister(Camera& c) { std::erase(cameras_, &c); }

void RenderSystem::RunPhase(FramePhase phase, World&) {
    if (phase != FramePhase::Render) return;
    RenderFrame();
}

void RenderSystem::RenderFrame() {
    building_ = {};
    backend_->BeginFrame(drawableSize_);

    // Cameras by depth; equal depths keep their enabling order.
    // (An insertion sort: a handful of cameras, and it keeps equal depths in order without the
    // buffer a library stable sort takes every frame.)
    sortedCameras_.assign(cameras_.begin(), cameras_.end());
    for (size_t i = 1; i < sortedCameras_.size(); ++i)
        for (size_t j = i; j > 0 && sortedCameras_[j]->depth < sortedCameras_[j - 1]->depth; --j)
            std::swap(sortedCameras_[j], sortedCameras_[j - 1]);
    // With several cameras, the renderers every pass starts from are read once, by the first
    // pass: nothing changes them between the passes of a frame.
    int passes = 0;
    for (Camera* cam : sortedCameras_) passes += cam->isActiveAndEnabled();
    sharedRenderers_ = passes > 1 ? SharedRenderers::Wanted : SharedRenderers::Off;
    bool screenCleared = false;
    for (Camera* cam : sortedCameras_) {
        if (!cam->isActiveAndEnabled()) continue;
        if (!cam->targetTexture) screenCleared = true;
        RenderCamera(*cam, cam->replacementShader(), cam->replacementTag());
    }
    sharedRenderers_ = SharedRenderers::Off;
    // No screen camera: the screen still shows the background rather than last frame's image.
    SetRenderTarget(nullptr);
    if (!screenCleared) backend_->Clear(true, true, settings.backgroundColor);

    for (size_t i = 0; i < overlays_.size(); ++i) {
        SetRenderTarget(nullptr);
        if (overlays_[i].draw) overlays_[i].draw(*this);
    }
    SetRenderTarget(nullptr);
    SetScissor(std::nullopt);

    WriteScreenshots();
    backend_->EndFrame();
    queued_.clear();
    stats_ = building_;
}

void RenderSystem::WriteScreenshots() {
    if (screenshots_.empty()) return;
    Image shot;
    if (!ReadScreen(shot)) {
        shot.Resize(drawableSize_.x, drawableSize_.y);
        // Clamping keeps the result within a byte, and adding 0.5 before the truncating conversion
        // rounds to nearest: 0.96 * 255 + 0.5 = 245.3 becomes 245.
        Color c = glm::clamp(settings.backgroundColor, 0.0f, 1.0f) * 255.0f + 0.5f;
        shot.Fill(glm::u8vec4(c));
    }
    for (const std::string& path : screenshots_) shot.WritePng(path);
    screenshots_.clear();
}

void RenderSystem::RenderCamera(Camera& cam, const std::shared_ptr<Shader>& replacementPtr, const std::string& tag) {
    static PassScratch scratch;  // main thread only
    RenderTexture* target = cam.targetTexture.get();
    glm::ivec2 size = target ? glm::ivec2(target->width(), target->height()) : drawableSize_;
    glm::ivec4 viewport(static_cast<int>(cam.rect.x * size.x), static_cast<int>(cam.rect.y * size.y), cam.pixelSize().x, cam.pixelSize().y);
    backend_->BindTarget(target, viewport);
    ++building_.cameras;

    switch (cam.clearFlags) {
        case CameraClearFlags::Background: backend_->Clear(true, true, settings.backgroundColor); break;
        case CameraClearFlags::SolidColor: backend_->Clear(true, true, cam.backgroundColor); break;
        case CameraClearFlags::Depth: backend_->Clear(false, true, cam.backgroundColor); break;
        case CameraClearFlags::Nothing: break;
    }

    ViewState view;
    view.worldToCamera = cam.worldToCameraMatrix();
    view.projection = cam.projectionMatrix();
    view.cameraPosition = cam.transform().position();
    view.settings = &settings;
    view.time = static_cast<float>(world_.time().time);
    backend_->SetView(view);
    const Mat4 viewProjection = view.projection * view.worldToCamera;
    const Frustum frustum(viewProjection);
    // The same matrix as this camera's last pass keeps the view's stamp, so still renderers
    // reuse their frustum test.
    if (cam.cullView_ == 0 || std::memcmp(&cam.cullViewProjection_, &viewProjection, sizeof viewProjection) != 0) {
        cam.cullViewProjection_ = viewProjection;
        cam.cullView_ = ++lastViewStamp_;
    }
    const uint64_t viewStamp = cam.cullView_;
    const Shader* replacement = replacementPtr.get();

    auto& items = scratch.items;
    auto& keys = scratch.keys;
    items.clear();
    keys.clear();
    auto add = [&](const Mesh* mesh, int subMesh, const Mat4* matrix, const Material* mat, const MaterialPropertyBlock* rb,
                   const MaterialPropertyBlock* sb, float depth) {
        const Shader* shader = PassShader(*mat, replacement, tag);
        if (!shader) {
            ++building_.culled;
            return;
        }
        PassKey& key = keys.emplace_back();
        key.queue = replacement ? shader->queue() : mat->queue();
        key.depth = depth;
        key.shader = shader;
        key.item = static_cast<uint32_t>(items.size());
        items.push_back({{mesh, subMesh, matrix, mat, shader, rb, sb}});
    };

    if (sharedRenderers_ == SharedRenderers::Wanted) {
        frameRenderers_.clear();
        for (MeshRenderer* r : renderers_)
            if (r->isActiveAndEnabled()) frameRenderers_.push_back({r, 1u << (r->layer() & 31)});
        sharedRenderers_ = SharedRenderers::Taken;
    }
    // One renderer of the pass: skipped when not active, counted as culled outside the mask.
    auto visit = [&](MeshRenderer* r, uint32_t layerBit) {
        if (!(cam.cullingMask & layerBit)) {
            ++building_.culled;
            return;
        }
        const Mesh* mesh = r->ResolvedMesh();
        if (!mesh || mesh->vertexCount() == 0) return;
        const Bounds& wb = r->WorldBoundsOf(*mesh);
        if (!r->VisibleInView(viewStamp, [&] { return BoxVisible(frustum, wb); })) {
            ++building_.culled;
            return;
        }
        const Mat4& m = r->transform().localToWorldMatrix();
        const MaterialPropertyBlock* rb = r->PropertyBlockFor(-1);
        const float depth = ViewDepth(view.worldToCamera, wb.center);
        for (size_t slot = 0; slot < r->sharedMaterials.size(); ++slot) {
            const Material* mat = r->sharedMaterials[slot].get();
            if (!mat) continue;
            int sub = std::min(static_cast<int>(slot), mesh->subMeshCount() - 1);
            add(mesh, sub, &m, mat, rb, r->PropertyBlockFor(static_cast<int>(slot)), depth);
        }
    };
    if (sharedRenderers_ == SharedRenderers::Taken) {
        for (const FrameRenderer& fr : frameRenderers_) visit(fr.renderer, fr.layerBit);
    } else {
        for (MeshRenderer* r : renderers_)
            if (r->isActiveAndEnabled()) visit(r, 1u << (r->layer() & 31));
    }
    for (const QueuedDraw& q : queued_) {
        if (q.camera ? q.camera != &cam : !(cam.cullingMask & (1u << (q.layer & 31)))) continue;
        Bounds wb = q.mesh->bounds().Transformed(q.matrix);
        if (!BoxVisible(frustum, wb)) continue;
        add(q.mesh.get(), q.subMesh, &q.matrix, q.material.get(), q.block.get(), nullptr, ViewDepth(view.worldToCamera, wb.center));
    }

    SortPassKeys(keys, scratch.sortBuffer);
    for (const PassKey& key : keys) {
        const DrawCall& call = items[key.item].call;
        backend_->Draw(call);
        ++building_.drawCalls;
        building_.triangles += static_cast<int>(call.mesh->indices(call.subMesh).size() / 3);
    }

    // Developer lines over screen cameras.
    if (!target) {
        if (auto* dbg = world_.FindSystem<DebugDraw>(); dbg && dbg->enabled && !dbg->lines().empty()) {
            static Mesh lines("DebugLines");
            static std::vector<Vec3> pts;
            static std::vector<Color> cols;
            static std::vector<uint32_t> idx;
            pts.clear();
            cols.clear();
            idx.clear();
            for (const auto& l : dbg->lines()) {
                idx.push_back(static_cast<uint32_t>(pts.size()));
                pts.push_back(l.a);
                idx.push_back(static_cast<uint32_t>(pts.size()));
                pts.push_back(l.b);
                cols.push_back(l.color);
                cols.push_back(l.color);
            }
            lines.MarkDynamic();
            lines.SetVertices(pts);
            lines.SetColors(cols);
            lines.SetIndices(idx, MeshTopology::Lines);
            static Material mat(Shader::Find("DebugLines"));
            static const Mat4 identity(1.0f);
            DrawCall call{&lines, 0, &identity, &mat, mat.shader().get(), nullptr, nullptr};
            backend_->Draw(call);
            ++building_.drawCalls;
        }
    }
    // Back to the target immediate drawing was using.
    glm::ivec2 asz = activeTarget_ ? glm::ivec2(activeTarget_->width(), activeTarget_->height()) : drawableSize_;
    backend_->BindTarget(activeTarget_, {0, 0, asz.x, asz.y});
}

}  // namespace engine::render
