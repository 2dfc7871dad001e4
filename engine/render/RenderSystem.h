#pragma once
// RenderSystem: the world's renderer. In the Render phase it draws the cameras by depth,
// then the overlays (screens) by order, then writes requested screenshots. It starts on the
// null back end (matrices, properties and draw lists kept, nothing drawn: headless runs and
// unit tests); UseGL() switches to OpenGL 3.3 core once a GL context is current on this
// thread (the app does this when it has a window or the offscreen driver).
//
//   auto& rs = RenderSystem::Of(world);
//   rs.UseGL();                                    // after the platform made a context current
//   rs.settings.fogColor = colors::Hex(0xbfe6ff);
//   rs.AddOverlay(100, [](RenderSystem& r) { /* DrawMeshNow ... */ });
//   rs.RequestScreenshot("/tmp/frame.png");
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/World.h"
#include "engine/render/Color.h"
#include "engine/render/Image.h"

namespace engine::render {

class Camera;
class Material;
class MaterialPropertyBlock;
class Mesh;
class MeshRenderer;
class RenderTexture;
class Shader;
class Texture;
class RenderBackend;
class DebugDraw;

// Scene-wide look: background, fog, ambient light and one directional light.
struct RenderSettings {
    Color backgroundColor{0.62f, 0.84f, 0.96f, 1.0f};
    bool fog = true;
    Color fogColor{0.75f, 0.89f, 0.97f, 1.0f};
    float fogStartDistance = 18.0f;  // world units from the camera, linear fog
    float fogEndDistance = 60.0f;
    Color ambientColor{0.42f, 0.45f, 0.52f, 1.0f};
    Vec3 lightDirection{-0.35f, -0.85f, 0.4f};  // the way the light travels (need not be unit)
    Color lightColor{0.62f, 0.6f, 0.55f, 1.0f};
};

// What the last frame drew (also counted on the null back end).
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0;
    int culled = 0;  // renderers skipped by culling masks, replacement tags or frustum
};

class RenderSystem : public WorldSystem {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    static RenderSystem& Of(World& world);

    // Back ends. UseGL needs a current OpenGL 3.3 core (or newer) context; it logs and keeps
    // the null back end when there is none. The context must outlive this system or the
    // next UseNull().
    bool UseGL();
    void UseNull();
    bool isGL() const;

    // Size of the screen in pixels (the platform sets it from the window; 540 x 960 until then).
    glm::ivec2 drawableSize() const { return drawableSize_; }
    void SetDrawableSize(glm::ivec2 size);

    RenderSettings settings;

    // Overlays are drawn after all cameras onto the screen, lower order first; the callback
    // may use DrawMeshNow and friends. Ids are never reused.
    int AddOverlay(int order, std::function<void(RenderSystem&)> draw);
    void RemoveOverlay(int id);
    // A PNG of the finished frame, written at the end of this frame's Render phase (on the
    // null back end: a frame of the background colour, so headless captures still exist).
    void RequestScreenshot(std::string path);

    // Draws the mesh this frame in every camera whose culling mask holds `layer` (or only in
    // `camera`), as if a renderer stood there. Mesh and material are kept until the frame
    // has been drawn.
    void DrawMesh(std::shared_ptr<const Mesh> mesh, const Mat4& objectToWorld, std::shared_ptr<const Material> material,
                  int layer = 0, const Camera* camera = nullptr, const MaterialPropertyBlock* block = nullptr, int subMesh = 0);
    // Draws at once into the active target with the given matrices (screens, painting,
    // captures). Blend, depth and cull state come from the material's shader.
    void DrawMeshNow(const Mesh& mesh, const Mat4& objectToWorld, const Material& material, const Mat4& worldToCamera = Mat4(1.0f),
                     const Mat4& projection = Mat4(1.0f), const MaterialPropertyBlock* block = nullptr, int subMesh = 0);
    // The target DrawMeshNow and ClearRenderTarget use: a render texture, or nullptr for the
    // screen. The viewport becomes the whole target.
    void SetRenderTarget(RenderTexture* target);
    RenderTexture* activeRenderTarget() const { return activeTarget_; }
    void ClearRenderTarget(bool clearDepth, bool clearColor, const Color& color);
    // Limits drawing to a pixel rectangle (x, y, width, height from the bottom-left) of the
    // active target; nullopt removes the limit.
    void SetScissor(std::optional<glm::ivec4> rect);
    // GPU copy of a render target into a texture of the same size (the texture's CPU pixels
    // are not updated). Logged and ignored when the sizes differ.
    void CopyTexture(const RenderTexture& source, Texture& destination);
    // Reads the screen as drawn so far this frame (or the last finished frame).
    bool ReadScreen(Image& out);

    // Renders one camera now (Camera::Render uses it).
    void RenderCamera(Camera& camera, const std::shared_ptr<Shader>& replacement, const std::string& tag);

    const RenderStats& stats() const { return stats_; }
    World& world() const { return world_; }

    // Registration by the components themselves.
    void Register(MeshRenderer& r);
    void Unregister(MeshRenderer& r);
    void Register(Camera& c);
    void Unregister(Camera& c);
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }

    void RunPhase(FramePhase phase, World& world) override;

    // Used by textures and meshes for read-back and uploads: the GL back end of the thread's
    // current RenderSystem, or nullptr.
    static RenderBackend* ActiveBackend();

    struct QueuedDraw {
        std::shared_ptr<const Mesh> mesh;
        std::shared_ptr<const Material> material;
        Mat4 matrix;
        int layer = 0;
        const Camera* camera = nullptr;
        std::shared_ptr<MaterialPropertyBlock> block;
        int subMesh = 0;
    };

private:
    void RenderFrame();
    void WriteScreenshots();

    struct Overlay {
        int id, order;
        std::function<void(RenderSystem&)> draw;
    };

    World& world_;
    std::unique_ptr<RenderBackend> backend_;
    glm::ivec2 drawableSize_{540, 960};
    std::vector<Overlay> overlays_;
    int nextOverlayId_ = 1;
    std::vector<std::string> screenshots_;
    std::vector<QueuedDraw> queued_;
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> sortedCameras_;
    // The active renderers and their layer bits, taken by the first of a frame's several
    // camera passes for the others (Off: each pass reads the renderers itself, as
    // Camera::Render outside the frame does).
    struct FrameRenderer {
        MeshRenderer* renderer;
        uint32_t layerBit;
    };
    std::vector<FrameRenderer> frameRenderers_;
    enum class SharedRenderers : uint8_t { Off, Wanted, Taken };
    SharedRenderers sharedRenderers_ = SharedRenderers::Off;
    RenderTexture* activeTarget_ = nullptr;
    RenderStats stats_;
    RenderStats building_;
    uint64_t lastViewStamp_ = 0;
};

}  // namespace engine::render
