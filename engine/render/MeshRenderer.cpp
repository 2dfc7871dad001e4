/*
 * Picks what a renderer draws: its mesh, a material per slot, optional property blocks and world
 * bounds. Setters grow the per-slot vectors on demand, while const lookups give null or an empty
 * result for a slot never set. A flag per slot records that its material is already a private
 * copy, so it is copied once. WorldBoundsOf stamps each recomputation, and VisibleInView uses that
 * stamp to tell whether a remembered frustum test still holds.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"

namespace engine::render {

Mesh& MeshFilter::mesh() {
    if (!sharedMesh) sharedMesh = std::make_shared<Mesh>(gameObject().name());
    return *sharedMesh;
}

// Unlike MeshFilter::mesh(), this creates nothing: the result is null when neither the renderer
// nor a filter has a mesh.
const Mesh* MeshRenderer::ResolvedMesh() const {
    if (mesh) return mesh.get();
    if (auto* f = gameObject().GetComponent<MeshFilter>()) return f->sharedMesh.get();
    return nullptr;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty()) sharedMaterials.push_back(std::move(m));
    else sharedMaterials[0] = std::move(m);
    // The new material is shared, so the next material() call must copy it instead of editing it
    // in place.
    if (!instanced_.empty()) instanced_[0] = false;
}

Material& MeshRenderer::material(int slot) {
    if (slot < 0 || slot > 64) {
        Log::Warn("MeshRenderer '{}': material slot {} is out of range; using slot 0", name(), slot);
        slot = 0;
    }
    // With one material, asking for slot 2 grows the list to 3: slot 1 stays null and slot 2 gets
    // the default below.
    if (slot >= static_cast<int>(sharedMaterials.size())) sharedMaterials.resize(slot + 1);
    if (slot >= static_cast<int>(instanced_.size())) instanced_.resize(slot + 1, false);
    auto& m = sharedMaterials[slot];
    if (!m) {
        m = std::make_shared<Material>(Shader::Find("PlainColor"));
        instanced_[slot] = true;
    } else if (!instanced_[slot]) {
        m = std::make_shared<Material>(*m);
        m->name += " (Instance)";
        instanced_[slot] = true;
    }
    return *m;
}

void MeshRenderer::GetPropertyBlock(MaterialPropertyBlock& out, int slot) const {
    const MaterialPropertyBlock* b = PropertyBlockFor(slot);
    if (b) out = *b;
    else out.Clear();
}

void MeshRenderer::SetPropertyBlock(const MaterialPropertyBlock& block, int slot) {
    if (slot < 0) {
        block_ = block;
        return;
    }
    if (slot > 64) {
        Log::Warn("MeshRenderer '{}': property block slot {} is out of range; ignored", name(), slot);
        return;
    }
    if (slot >= static_cast<int>(slotBlocks_.size())) slotBlocks_.resize(slot + 1);
    slotBlocks_[slot] = block;
}

bool MeshRenderer::HasPropertyBlock() const {
    if (!block_.isEmpty()) return true;
    for (auto& b : slotBlocks_)
        if (!b.isEmpty()) return true;
    return false;
}

// An empty block counts as none, and a slot without its own block gives null, not the
// renderer-wide one.
const MaterialPropertyBlock* MeshRenderer::PropertyBlockFor(int slot) const {
    if (slot < 0) return block_.isEmpty() ? nullptr : &block_;
    if (slot >= static_cast<int>(slotBlocks_.size()) || slotBlocks_[slot].isEmpty()) return nullptr;
    return &slotBlocks_[slot];
}

Bounds MeshRenderer::worldBounds() const {
    const Mesh* m = ResolvedMesh();
    Bounds local = m ? m->bounds() : Bounds{};
    return local.Transformed(transform().localToWorldMatrix());
}

const Bounds& MeshRenderer::WorldBoundsOf(const Mesh& shape) const {
    BoundsCache& c = boundsCache_;
    const Bounds& local = shape.bounds();
    const unsigned version = transform().version();
    // Comparing the local box too catches a mesh whose bounds were edited in place, with address
    // and transform version unchanged. The first call recomputes because the cached mesh starts
    // null, so stamps in use begin at 1 and do not match the 0 of an unused CullMemo.
    if (c.mesh != &shape || c.version != version || c.local.center != local.center || c.local.extents != local.extents) {
        c.mesh = &shape;
        c.version = version;
        c.local = local;
        c.world = local.Transformed(transform().localToWorldMatrix());
        ++c.stamp;
    }
    return c.world;
}

void MeshRenderer::OnEnable() { RenderSystem::Of(world()).Register(*this); }
void MeshRenderer::OnDisable() {
    if (auto* rs = world().FindSystem<RenderSystem>()) rs->Unregister(*this);
}

}  // namespace engine::render
