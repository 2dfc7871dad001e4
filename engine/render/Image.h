#pragma once
// Image: RGBA8 pixels in memory, row 0 at the bottom (the graphics convention), with PNG
// encoding through stb_image_write (the file is written top row first, as viewers expect).
//
//   Image shot(540, 960);
//   renderTexture->ReadPixels(shot);
//   shot.WritePng("/tmp/shot.png");
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/Color.h"

namespace engine::render {

struct Image {
    Image() = default;
    Image(int w, int h) { Resize(w, h); }

    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, row 0 at the bottom

    void Resize(int w, int h);
    bool empty() const { return width <= 0 || height <= 0; }
    // (0, 0) is the bottom-left pixel; out-of-range reads give (0, 0, 0, 0).
    glm::u8vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, glm::u8vec4 value);
    // Colour of a pixel as floats in [0, 1].
    Color GetColor(int x, int y) const;
    void Fill(glm::u8vec4 value);

    // PNG bytes (empty for an empty image).
    std::vector<uint8_t> EncodePng() const;
    // Writes a PNG file; false (with the reason in *error, and logged) when it cannot.
    bool WritePng(const std::string& path, std::string* error = nullptr) const;
};

}  // namespace engine::render
