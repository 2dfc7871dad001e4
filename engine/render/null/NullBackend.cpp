// The null back end: keeps nothing on a GPU and draws nothing. RenderSystem still walks the
// cameras, so matrices, culling and statistics behave as with OpenGL.
#include <memory>

#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

namespace engine::render {

namespace {

class NullBackend final : public RenderBackend {
public:
    bool isGL() const override { return false; }
    void BeginFrame(glm::ivec2) override {}
    void EndFrame() override {}
    void BindTarget(RenderTexture*, glm::ivec4) override {}
    void Clear(bool, bool, const Color&) override {}
    void SetScissor(std::optional<glm::ivec4>) override {}
    void SetView(const ViewState&) override {}
    void Draw(const DrawCall&) override {}
    bool ReadScreen(Image&) override { return false; }
    bool ReadTarget(const RenderTexture&, Image&) override { return false; }
    bool ReadTargetFloats(const RenderTexture&, std::vector<float>&) override { return false; }
    void CopyTexture(const RenderTexture&, Texture&) override {}
    uint32_t EnsureTexture(const Texture&) override { return 0; }
    void ReleaseTexture(detail::GpuTexture&) override {}
    void ReleaseMesh(detail::GpuMesh&) override {}
};

}  // namespace

std::unique_ptr<RenderBackend> MakeNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace engine::render
