#pragma once
// Internal: the interface between RenderSystem and its back ends (gl/ and null/). Not part
// of the public API; include only from engine/render sources.
#include <optional>
#include <span>

#include <glm/vec4.hpp>

#include "engine/core/MathUtil.h"
#include "engine/render/Color.h"
#include "engine/render/GpuHandles.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"

namespace engine::render {

class Material;
class MaterialPropertyBlock;
class Mesh;
class RenderTexture;
class Shader;
class Texture;

// Per-view values every draw of a pass shares.
struct ViewState {
    Mat4 worldToCamera{1.0f};
    Mat4 projection{1.0f};
    Vec3 cameraPosition{0.0f};
    const RenderSettings* settings = nullptr;
    float time = 0.0f;
};

struct DrawCall {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Mat4* objectToWorld = nullptr;
    const Material* material = nullptr;   // property source
    const Shader* shader = nullptr;       // program (the material's or a replacement)
    const MaterialPropertyBlock* rendererBlock = nullptr;
    const MaterialPropertyBlock* slotBlock = nullptr;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual bool isGL() const = 0;

    virtual void BeginFrame(glm::ivec2 drawableSize) = 0;
    // Presents the frame's screen image to the current window's framebuffer.
    virtual void EndFrame() = 0;
    // Binds a target (nullptr: the screen image) and sets the viewport (x, y, w, h pixels).
    virtual void BindTarget(RenderTexture* target, glm::ivec4 viewport) = 0;
    virtual void Clear(bool color, bool depth, const Color& value) = 0;
    virtual void SetScissor(std::optional<glm::ivec4> rect) = 0;
    virtual void SetView(const ViewState& view) = 0;
    virtual void Draw(const DrawCall& call) = 0;

    virtual bool ReadScreen(Image& out) = 0;
    virtual bool ReadTarget(const RenderTexture& target, Image& out) = 0;
    virtual bool ReadTargetFloats(const RenderTexture& target, std::vector<float>& out) = 0;
    virtual void CopyTexture(const RenderTexture& source, Texture& destination) = 0;

    // Resource management (called by the resources themselves).
    virtual uint32_t EnsureTexture(const Texture& texture) = 0;
    virtual void ReleaseTexture(detail::GpuTexture& gpu) = 0;
    virtual void ReleaseMesh(detail::GpuMesh& gpu) = 0;
};

std::unique_ptr<RenderBackend> MakeNullBackend();
// nullptr (logged) when no usable GL context is current.
std::unique_ptr<RenderBackend> MakeGlBackend();

}  // namespace engine::render
