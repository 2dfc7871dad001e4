#pragma once
// Per-renderer material overrides: at its first frame each control sets one property on one
// material slot of the MeshRenderer of its object, through that slot's property block (the
// block is read, the property set, the block written back). The shared material and the
// other slots and renderers are untouched. UpdateMaterialProperty() may be called again after
// changing the value.
//
//   auto& tint = crate.AddComponent<MaterialColorControl>();
//   tint.materialIndex = 1;                  // the renderer's second material slot
//   tint.color = colors::Hex(0xff7043);      // "_Color" unless `property` says otherwise
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine::render {
class MeshRenderer;
}

// What the four controls share: the slot, the property name and the read-set-write step.
class MaterialControlBase : public engine::Component {
public:
    // Material slot of the renderer, 0 .. sharedMaterials.size() - 1.
    int materialIndex = 0;
    std::string property;

    // Sets the value now. Logs and does nothing without a renderer or with a slot it lacks.
    void UpdateMaterialProperty();
    void Start() override { UpdateMaterialProperty(); }

protected:
    explicit MaterialControlBase(std::string defaultProperty) : property(std::move(defaultProperty)) {}
    virtual void Apply(engine::render::MaterialPropertyBlock& block) const = 0;
};

class MaterialColorControl : public MaterialControlBase {
public:
    MaterialColorControl() : MaterialControlBase("_Color") {}
    engine::render::Color color{1.0f, 1.0f, 1.0f, 1.0f};

protected:
    void Apply(engine::render::MaterialPropertyBlock& block) const override { block.SetColor(property, color); }
};

class MaterialFloatControl : public MaterialControlBase {
public:
    MaterialFloatControl() : MaterialControlBase("_Value") {}
    float value = 0.0f;

protected:
    void Apply(engine::render::MaterialPropertyBlock& block) const override { block.SetFloat(property, value); }
};

class MaterialTextureControl : public MaterialControlBase {
public:
    MaterialTextureControl() : MaterialControlBase("_MainTex") {}
    // nullptr sets "no texture" (the shader then reads white).
    std::shared_ptr<engine::render::Texture> texture;

protected:
    void Apply(engine::render::MaterialPropertyBlock& block) const override { block.SetTexture(property, texture); }
};

class MaterialVectorControl : public MaterialControlBase {
public:
    MaterialVectorControl() : MaterialControlBase("_Vector") {}
    engine::Vec4 vector{0.0f};

protected:
    void Apply(engine::render::MaterialPropertyBlock& block) const override { block.SetVector(property, vector); }
};
