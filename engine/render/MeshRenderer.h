#pragma once
// MeshFilter holds the mesh of an object; MeshRenderer draws it (or its own `mesh` when set)
// with one material per sub-mesh slot, on the layer of its object. Cameras draw every
// enabled renderer of an active object whose layer is in their culling mask.
//
//   auto& r = obj.AddComponent<MeshRenderer>();
//   r.mesh = Mesh::Box();
//   r.sharedMaterials = {Material::Create("Lit", colors::Hex(0x4fc3f7))};
//   r.material().SetColor(colors::kRed);      // a private copy for this renderer only
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine::render {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    // The mesh, created empty on first use when there is none.
    Mesh& mesh();
};

class MeshRenderer : public Component {
public:
    // The mesh drawn; when null the MeshFilter of the same object supplies it.
    std::shared_ptr<Mesh> mesh;
    // One per sub-mesh; extra slots draw the mesh's last sub-mesh again.
    std::vector<std::shared_ptr<Material>> sharedMaterials;

    const Mesh* ResolvedMesh() const;
    // Slot 0 (nullptr when there is none).
    std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of the slot's material, made from the shared one on first
    // call (later edits to the shared material no longer reach this renderer). A missing
    // slot is created with a "PlainColor" material.
    Material& material(int slot = 0);

    // Property blocks: slot -1 applies to every slot; a slot's own block is applied after
    // the renderer-wide one. Get copies the current block out (empty when none).
    void GetPropertyBlock(MaterialPropertyBlock& out, int slot = -1) const;
    void SetPropertyBlock(const MaterialPropertyBlock& block, int slot = -1);
    bool HasPropertyBlock() const;
    const MaterialPropertyBlock* PropertyBlockFor(int slot) const;  // renderer-wide when slot < 0

    int layer() const { return gameObject().layer(); }
    // Mesh bounds in world space.
    Bounds worldBounds() const;
    // World bounds of the given mesh under this renderer's transform, kept while the
    // transform's version and the mesh's bounds stay the same (each camera asks every frame).
    const Bounds& WorldBoundsOf(const Mesh& shape) const;
    // For the renderer's passes, right after WorldBoundsOf: the frustum test `test()` of those
    // bounds in the view with the given stamp (new for every different view-projection),
    // remembered while the view and the bounds stay the same.
    template <class Test>
    bool VisibleInView(uint64_t view, const Test& test) const {
        const uint64_t bounds = boundsCache_.stamp;
        for (const CullMemo& m : cull_)
            if (m.view == view && m.bounds == bounds) return m.visible;
        // This view's entry, else the older one.
        CullMemo& m = cull_[0].view == view ? cull_[0] : cull_[1].view == view ? cull_[1] : cull_[0].view < cull_[1].view ? cull_[0] : cull_[1];
        m = {view, bounds, test()};
        return m.visible;
    }

    void OnEnable() override;
    void OnDisable() override;

private:
    struct BoundsCache {
        const Mesh* mesh = nullptr;
        unsigned version = 0;
        uint64_t stamp = 0;  // new whenever `world` is recomputed
        Bounds local, world;
    };
    mutable BoundsCache boundsCache_;
    // The frustum tests of the last two camera views (a view's stamp is new whenever its
    // view-projection matrix changes): a still camera does not test still renderers again.
    struct CullMemo {
        uint64_t view = 0;
        uint64_t bounds = 0;
        bool visible = false;
    };
    mutable CullMemo cull_[2];
    MaterialPropertyBlock block_;
    std::vector<MaterialPropertyBlock> slotBlocks_;
    std::vector<bool> instanced_;
};

}  // namespace engine::render
