/*
 * Stores, edits and encodes RGBA8 pixels. Resize sets the dimensions and the buffer together, and
 * the pixel access relies on their agreement. WritePng gets its bytes from EncodePng, which flips
 * the rows, and then puts them on disk.
 */
#include "engine/render/Image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine::render {

void Image::Resize(int w, int h) {
    // Negative sizes become 0 before the cast to size_t, which would turn them into huge numbers.
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
    // Old pixels are not kept: the whole buffer becomes transparent black.
    rgba.assign(static_cast<size_t>(width) * height * 4, 0);
}

glm::u8vec4 Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    // In an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel(int x, int y, glm::u8vec4 v) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = v.r;
    p[1] = v.g;
    p[2] = v.b;
    p[3] = v.a;
}

Color Image::GetColor(int x, int y) const { return Color(GetPixel(x, y)) / 255.0f; }

void Image::Fill(glm::u8vec4 v) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        rgba[i] = v.r;
        rgba[i + 1] = v.g;
        rgba[i + 2] = v.b;
        rgba[i + 3] = v.a;
    }
}

std::vector<uint8_t> Image::EncodePng() const {
    std::vector<uint8_t> out;
    if (empty()) return out;
    // Row 0 is the bottom; PNG files start with the top row.
    size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(rgba.size());
    for (int y = 0; y < height; ++y)
        std::memcpy(&flipped[static_cast<size_t>(height - 1 - y) * stride], &rgba[static_cast<size_t>(y) * stride], stride);
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            // Appends, so the data may arrive in several pieces. If encoding fails, out stays
            // empty, which WritePng checks.
            auto* v = static_cast<std::vector<uint8_t>*>(ctx);
            v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &out, width, height, 4, flipped.data(), static_cast<int>(stride));
    return out;
}

bool Image::WritePng(const std::string& path, std::string* error) const {
    auto fail = [&](std::string why) {
        // Logged before the move below empties why.
        Log::Warn("Image::WritePng '{}': {}", path, why);
        if (error) *error = std::move(why);
        return false;
    };
    if (empty()) return fail("the image is empty");
    // Encoding comes before opening, so a failure here leaves an existing file untouched.
    std::vector<uint8_t> bytes = EncodePng();
    if (bytes.empty()) return fail("PNG encoding failed");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail(std::string("cannot open the file: ") + std::strerror(errno));
    size_t written = std::fwrite(bytes.data(), 1, bytes.size(), f);
    // Closing flushes buffered bytes, so a full disk may show up only here. It runs even after a
    // short write, to release the handle.
    bool closed = std::fclose(f) == 0;
    if (written != bytes.size() || !closed) return fail("the write was incomplete");
    return true;
}

}  // namespace engine::render
