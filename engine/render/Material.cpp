/*
 * Keeps shader properties in a small list keyed by integer id, and pairs a shader with a colour
 * and a draw queue in Material. Setters go through Slot, which finds or adds an entry, and getters
 * through Find.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine::render {

int PropertySheet::IdOf(std::string_view name) { return Shader::PropertyToID(name); }

const PropertyValue* PropertySheet::Find(int id) const {
    for (const PropertyValue& v : values_)
        if (v.id == id) return &v;
    return nullptr;
}

// Keeps one entry per id, so setting a property again overwrites it. Only the type is changed
// here; fields written under an earlier type keep their values.
PropertyValue& PropertySheet::Slot(int id, PropertyType type) {
    for (PropertyValue& v : values_)
        if (v.id == id) {
            v.type = type;
            return v;
        }
    PropertyValue& v = values_.emplace_back();
    v.id = id;
    v.type = type;
    return v;
}

// A float lives in x of the vector, so GetVector on a float of 2 gives (2, 0, 0, 0).
void PropertySheet::SetFloat(int id, float value) { Slot(id, PropertyType::Float).vector = Vec4(value, 0, 0, 0); }
void PropertySheet::SetVector(int id, const Vec4& value) { Slot(id, PropertyType::Vector).vector = value; }
void PropertySheet::SetMatrix(int id, const Mat4& value) { Slot(id, PropertyType::Matrix).matrix = value; }
void PropertySheet::SetTexture(int id, std::shared_ptr<Texture> texture) { Slot(id, PropertyType::Texture).texture = std::move(texture); }

// The getters do not check the stored type. An id that was never set reads as 0, a zero vector,
// the identity matrix or a null texture.
float PropertySheet::GetFloat(int id) const {
    const PropertyValue* v = Find(id);
    return v ? v->vector.x : 0.0f;
}
Vec4 PropertySheet::GetVector(int id) const {
    const PropertyValue* v = Find(id);
    return v ? v->vector : Vec4(0.0f);
}
Mat4 PropertySheet::GetMatrix(int id) const {
    const PropertyValue* v = Find(id);
    return v ? v->matrix : Mat4(1.0f);
}
std::shared_ptr<Texture> PropertySheet::GetTexture(int id) const {
    const PropertyValue* v = Find(id);
    return v ? v->texture : nullptr;
}

Material::Material(std::shared_ptr<Shader> shader) {
    SetShader(std::move(shader));
    SetColor(colors::kWhite);
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, const Color& color) {
    auto m = std::make_shared<Material>(Shader::Find(shaderName));
    m->name = std::string(shaderName);
    m->SetColor(color);
    return m;
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    // A null shader is replaced by "PlainColor", so Create with an unknown name can still draw.
    shader_ = shader ? std::move(shader) : Shader::Find("PlainColor");
}

// A renderQueue of 0 or more overrides the shader's queue; a negative one means no override.
int Material::queue() const { return renderQueue >= 0 ? renderQueue : (shader_ ? shader_->queue() : kQueueGeometry); }

int Material::ColorId() {
    // The name is looked up once, on the first call, and the id is reused afterwards.
    static const int id = Shader::PropertyToID("_Color");
    return id;
}
int Material::MainTexId() {
    static const int id = Shader::PropertyToID("_MainTex");
    return id;
}

}  // namespace engine::render
