#pragma once
// Internal: the order in which a camera pass draws its items. Opaque queues go front to back
// grouped by program (fewer state changes), transparent ones back to front; items that tie
// keep the order they were gathered in (renderers in registration order, then the queued
// draws), so a frame draws the same way every time. Sorting small keys with a buffer kept
// by the caller allocates nothing once the buffer has grown.
#include <cstdint>
#include <vector>

namespace engine::render {

class Shader;

struct PassKey {
    int queue = 0;
    float depth = 0.0f;  // distance along the view axis
    const Shader* shader = nullptr;
    uint32_t item = 0;   // index of the item in gathering order
};

// Strict "draws before" of two keys (ties: neither).
bool DrawsBefore(const PassKey& a, const PassKey& b);

// Sorts by DrawsBefore, stable; `buffer` is scratch.
void SortPassKeys(std::vector<PassKey>& keys, std::vector<PassKey>& buffer);

}  // namespace engine::render
