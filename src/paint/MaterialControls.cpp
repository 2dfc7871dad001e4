/*
 * Writes one property value into one material slot of a MeshRenderer, leaving the kind of value to
 * the subclass's Apply; a failed check logs and returns before the renderer is changed.
 */
#include "paint/MaterialControls.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;
using namespace engine::render;

void MaterialControlBase::UpdateMaterialProperty() {
    auto* renderer = gameObject().GetComponent<MeshRenderer>();
    if (!renderer) {
        Log::Warn("Material control on '{}': no MeshRenderer on the object; nothing set", name());
        return;
    }
    const int slots = static_cast<int>(renderer->sharedMaterials.size());
    if (materialIndex < 0 || materialIndex >= slots) {
        Log::Warn("Material control on '{}': materialIndex {} is not a slot (the renderer has {}); nothing set", name(), materialIndex,
                  slots);
        return;
    }
    if (property.empty()) {
        Log::Warn("Material control on '{}': no property name; nothing set", name());
        return;
    }
    MaterialPropertyBlock block;
    // The current block is fetched first so that values it already holds, such as another
    // control's on the same slot, are written back with the new one.
    renderer->GetPropertyBlock(block, materialIndex);
    Apply(block);
    renderer->SetPropertyBlock(block, materialIndex);
}
