/*
 * Holds the CPU side of textures and render targets and passes GPU work to the thread's active GL
 * back end. Without one, handles read as 0 and read-backs return false. Size is fixed at
 * construction, and later pixel uploads must match it.
 */
#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"

namespace engine::render {

Texture::Texture(int width, int height) : Texture(width, height, TextureFormat::RGBA8) {
    // Uses the clamped members, not the arguments, so the pixels match the texture's real size.
    pixels_.Resize(width_, height_);
    pixels_.Fill({255, 255, 255, 255});
}

Texture::Texture(const Image& image) : Texture(image.width, image.height, TextureFormat::RGBA8) { SetPixels(image); }

Texture::Texture(int width, int height, TextureFormat format) : format_(format) {
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        Log::Warn("Texture: size {} x {} is outside 1..8192; clamped", width, height);
    width_ = std::clamp(width, 1, 8192);
    height_ = std::clamp(height, 1, 8192);
}

Texture::~Texture() { Release(); }

void Texture::SetPixels(const Image& image) {
    if (image.width != width_ || image.height != height_) {
        Log::Warn("Texture::SetPixels: image is {} x {}, the texture {} x {}; ignored", image.width, image.height, width_, height_);
        return;
    }
    pixels_ = image;
    Apply();
}

uint32_t Texture::glTexture() const {
    RenderBackend* b = RenderSystem::ActiveBackend();
    return b ? b->EnsureTexture(*this) : 0;
}

void Texture::Release() {
    // Handles are zeroed whether or not a back end is active, so a second call, such as the
    // destructor's, does nothing.
    if (gpu.texture || gpu.framebuffer || gpu.depth) {
        if (RenderBackend* b = RenderSystem::ActiveBackend()) b->ReleaseTexture(gpu);
        gpu = {};
    }
}

RenderTexture::RenderTexture(int width, int height, int depthBits, TextureFormat format) : Texture(width, height, format) {
    if (depthBits != 0 && depthBits != 16 && depthBits != 24 && depthBits != 32) {
        Log::Warn("RenderTexture: depth bits {} not one of 0, 16, 24, 32; using 24", depthBits);
        depthBits = 24;
    }
    depthBits_ = depthBits;
}

bool RenderTexture::ReadPixels(Image& out) const {
    out.Resize(width_, height_);
    RenderBackend* b = RenderSystem::ActiveBackend();
    return b && b->ReadTarget(*this, out);
}

bool RenderTexture::ReadFloats(std::vector<float>& out) const {
    // Sized and zeroed first, so without a back end the caller gets zeros along with false.
    out.assign(static_cast<size_t>(width_) * height_, 0.0f);
    RenderBackend* b = RenderSystem::ActiveBackend();
    return b && b->ReadTargetFloats(*this, out);
}

// Reads back the whole target for one value, so use ReadFloats for several. Values lie row by row:
// in a target 4 wide, (1, 2) is element 9. Out-of-range positions and failed reads both give 0.
float RenderTexture::ReadFloat(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0.0f;
    std::vector<float> all;
    if (!ReadFloats(all)) return 0.0f;
    return all[static_cast<size_t>(y) * width_ + x];
}

}  // namespace engine::render
