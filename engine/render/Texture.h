#pragma once
// Texture and RenderTexture. A Texture holds RGBA8 pixels uploaded to the GPU when drawn (or
// when glTexture() is asked); a RenderTexture is a target cameras draw into: RGBA8 or a
// single 32-bit float channel (R32F), with an optional depth buffer (0, 16, 24 or 32 bits).
// Both are shared assets (std::shared_ptr); Release() frees the GPU side early, the
// destructor does it anyway. On the null back end glTexture() is 0 and read-back gives
// zeros.
//
//   auto depth = std::make_shared<RenderTexture>(512, 256, 16, TextureFormat::R32F);
//   camera.targetTexture = depth;
//   material->SetTexture("_DepthTex", depth);
//   float d = depth->ReadFloat(256, 128);
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/GpuHandles.h"
#include "engine/render/Image.h"

namespace engine::render {

enum class TextureFormat : uint8_t { RGBA8, R32F };
enum class FilterMode : uint8_t { Point, Bilinear };
enum class WrapMode : uint8_t { Clamp, Repeat };

class Texture {
public:
    // A width x height RGBA8 texture, opaque white until pixels are set.
    Texture(int width, int height);
    explicit Texture(const Image& image);
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

    // CPU pixels (plain textures); Apply() sends edits to the GPU at the next use.
    Image& pixels() { return pixels_; }
    const Image& pixels() const { return pixels_; }
    void SetPixels(const Image& image);  // must match the size; else logged and ignored
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

    // The GL texture name (created on demand), 0 on the null back end.
    uint32_t glTexture() const;
    // Frees the GPU objects now; the texture is recreated if used again.
    void Release();
    virtual bool isRenderTexture() const { return false; }

    // Back-end state; not for game code.
    mutable detail::GpuTexture gpu;

protected:
    Texture(int width, int height, TextureFormat format);
    int width_ = 0, height_ = 0;
    TextureFormat format_ = TextureFormat::RGBA8;
    Image pixels_;
    uint64_t version_ = 1;
};

class RenderTexture : public Texture {
public:
    // width, height in pixels (1..8192); depthBits 0, 16, 24 or 32.
    RenderTexture(int width, int height, int depthBits = 16, TextureFormat format = TextureFormat::RGBA8);

    int depthBits() const { return depthBits_; }
    bool isRenderTexture() const override { return true; }

    // Read-back of the whole target. RGBA8: the pixels; R32F: the red channel as a grey
    // level (clamped to [0, 1]). False on the null back end (the image is sized and zeroed).
    bool ReadPixels(Image& out) const;
    // Float read-back, width * height values, row 0 at the bottom (R32F: the stored values;
    // RGBA8: red in [0, 1]). False on the null back end (zeros).
    bool ReadFloats(std::vector<float>& out) const;
    // One value at (x, y) from the bottom-left; 0 on the null back end or out of range.
    float ReadFloat(int x, int y) const;

private:
    int depthBits_ = 16;
};

}  // namespace engine::render
