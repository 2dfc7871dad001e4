#pragma once
// Material: a shader and named properties (colour, float, vector, matrix, texture) handed to
// it as uniforms of the same name. Materials are shared by renderers (std::shared_ptr); a
// renderer's material(slot) makes a private copy the first time it is asked for.
// MaterialPropertyBlock: overrides for one renderer (and optionally one material slot) that
// leave the shared material untouched. Set by name or by Shader::PropertyToID.
//
//   auto mat = std::make_shared<Material>(Shader::Find("Lit"));
//   mat->SetColor("_Color", colors::Hex(0xff5a5f));
//   MaterialPropertyBlock block;
//   renderer.GetPropertyBlock(block);
//   block.SetFloat("_Visible", 1.0f);
//   renderer.SetPropertyBlock(block);
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/Color.h"

namespace engine::render {

class Shader;
class Texture;

enum class PropertyType : uint8_t { Float, Vector, Matrix, Texture };

struct PropertyValue {
    int id = -1;  // Shader::PropertyToID
    PropertyType type = PropertyType::Float;
    Vec4 vector{0.0f};  // floats use x; colours are vectors
    Mat4 matrix{1.0f};
    std::shared_ptr<Texture> texture;
};

// Named values shared by materials and property blocks. Getters of a missing property give
// 0, a zero vector, the identity matrix or nullptr.
class PropertySheet {
public:
    void SetFloat(std::string_view name, float v) { SetFloat(IdOf(name), v); }
    void SetFloat(int id, float v);
    void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
    void SetVector(std::string_view name, const Vec4& v) { SetVector(IdOf(name), v); }
    void SetVector(int id, const Vec4& v);
    void SetColor(std::string_view name, const Color& c) { SetVector(name, c); }
    void SetColor(int id, const Color& c) { SetVector(id, c); }
    void SetMatrix(std::string_view name, const Mat4& m) { SetMatrix(IdOf(name), m); }
    void SetMatrix(int id, const Mat4& m);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) { SetTexture(IdOf(name), std::move(t)); }
    void SetTexture(int id, std::shared_ptr<Texture> t);

    float GetFloat(std::string_view name) const { return GetFloat(IdOf(name)); }
    float GetFloat(int id) const;
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    Vec4 GetVector(std::string_view name) const { return GetVector(IdOf(name)); }
    Vec4 GetVector(int id) const;
    Color GetColor(std::string_view name) const { return GetVector(name); }
    Color GetColor(int id) const { return GetVector(id); }
    Mat4 GetMatrix(std::string_view name) const { return GetMatrix(IdOf(name)); }
    Mat4 GetMatrix(int id) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const { return GetTexture(IdOf(name)); }
    std::shared_ptr<Texture> GetTexture(int id) const;

    bool HasProperty(std::string_view name) const { return Find(IdOf(name)) != nullptr; }
    bool HasProperty(int id) const { return Find(id) != nullptr; }
    void Clear() { values_.clear(); }
    bool isEmpty() const { return values_.empty(); }
    const std::vector<PropertyValue>& values() const { return values_; }

protected:
    static int IdOf(std::string_view name);
    const PropertyValue* Find(int id) const;
    PropertyValue& Slot(int id, PropertyType type);
    std::vector<PropertyValue> values_;  // few entries: a linear search beats a map
};

class Material : public PropertySheet {
public:
    // A material of the shader ("PlainColor" when null), colour white.
    explicit Material(std::shared_ptr<Shader> shader = nullptr);
    // Shortcut: a material of the named shader with "_Color" set.
    static std::shared_ptr<Material> Create(std::string_view shaderName, const Color& color = colors::kWhite);

    std::string name;
    const std::shared_ptr<Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<Shader> shader);
    // "_Color" shortcuts.
    Color color() const { return GetColor(ColorId()); }
    void SetColor(const Color& c) { PropertySheet::SetColor(ColorId(), c); }
    using PropertySheet::SetColor;
    // -1 means the shader's own queue.
    int renderQueue = -1;
    int queue() const;

    static int ColorId();
    static int MainTexId();

private:
    std::shared_ptr<Shader> shader_;
};

class MaterialPropertyBlock : public PropertySheet {};

}  // namespace engine::render
