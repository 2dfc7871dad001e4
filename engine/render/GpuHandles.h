#pragma once
// Back-end bookkeeping carried by meshes, textures and shaders. Plain numbers only, so the
// public headers stay free of GL includes. `generation` names the GL context that made the
// objects; handles from an older context are never deleted or used (they were lost with it).
#include <cstdint>

namespace engine::render::detail {

struct GpuMesh {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    uint64_t uploadedVersion = 0;
    uint32_t vboBytes = 0, iboBytes = 0;
    int generation = 0;
    bool valid = false;  // indices all name existing vertices
};

struct GpuTexture {
    uint32_t texture = 0, framebuffer = 0, depth = 0;
    uint64_t uploadedVersion = 0;
    int generation = 0;
    uint8_t filter = 255, wrap = 255;  // sampler state last applied
};

}  // namespace engine::render::detail
