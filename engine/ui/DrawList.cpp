/*
 * Collects quads into shared vertex and index arrays, cut into batches wherever the texture
 * changes.
 */
#include "engine/ui/DrawList.h"

namespace engine::ui {

void DrawList::UseTexture(const render::Texture* texture, uint32_t glTexture) {
    if (!batches.empty()) {
        UiBatch& last = batches.back();
        if (last.texture == texture && last.glTexture == glTexture) return;
        // Reusing an empty batch avoids leaving one with no indices behind.
        if (last.indexCount == 0) {  // nothing drawn with the previous choice
            last.texture = texture;
            last.glTexture = glTexture;
            return;
        }
    }
    batches.push_back({texture, glTexture, static_cast<uint32_t>(indices.size()), 0});
}

void DrawList::AddQuad(const UiVertex (&v)[4]) {
    // Ensures that batches.back() below exists, with no texture chosen.
    if (batches.empty()) UseTexture(nullptr);
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), std::begin(v), std::end(v));
    // Two triangles share the diagonal from corner 0 to corner 2.
    const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices.insert(indices.end(), std::begin(quad), std::end(quad));
    batches.back().indexCount += 6;
}

}  // namespace engine::ui
