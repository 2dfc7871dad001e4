/*
 * Keeps one process-wide table of shaders by name and another that turns property names into small
 * ids. A single mutex guards both. The built-in shaders are added by the first Register or Find,
 * so neither needs a setup call. Registering a name again stores a new Shader object, while
 * holders of the old pointer keep the old one.
 */
#include "engine/render/Shader.h"

#include <deque>
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"

namespace engine::render {

namespace {

// The std::less<> comparators let the maps be searched with a string_view without building a
// string.
struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
    std::map<std::string, int, std::less<>> ids;
    std::deque<std::string> names;  // stable references for IDToName
    bool builtinsAdded = false;
};

Registry& Reg() {
    static Registry r;
    return r;
}

// The caller must hold the mutex, which is not recursive.
void AddBuiltinsLocked(Registry& r) {
    if (r.builtinsAdded) return;
    r.builtinsAdded = true;
    for (ShaderDef& def : BuiltinShaderDefs()) {
        // The name is copied first because def is moved from on the next line.
        std::string name = def.name;
        r.shaders[name] = std::make_shared<Shader>(std::move(def));
    }
}

}  // namespace

Shader::Shader(ShaderDef def) : def_(std::move(def)) {}

const std::string& Shader::GetTag(const std::string& key) const {
    // Static because it is returned by reference.
    static const std::string kEmpty;
    auto it = def_.tags.find(key);
    return it == def_.tags.end() ? kEmpty : it->second;
}

std::shared_ptr<Shader> Shader::Register(ShaderDef def) {
    if (def.name.empty()) {
        Log::Warn("Shader::Register: a shader needs a name; nothing registered");
        return nullptr;
    }
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    // Adding the built-ins first lets a shader registered under a built-in name replace it, rather
    // than be overwritten later.
    AddBuiltinsLocked(r);
    std::string name = def.name;
    auto shader = std::make_shared<Shader>(std::move(def));
    if (auto it = r.shaders.find(name); it != r.shaders.end()) shader->version_ = it->second->version_ + 1;
    r.shaders[name] = shader;
    return shader;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    AddBuiltinsLocked(r);
    auto it = r.shaders.find(name);
    if (it == r.shaders.end()) {
        Log::Warn("Shader::Find: no shader named '{}'; register it with Shader::Register first", name);
        return nullptr;
    }
    return it->second;
}

int Shader::PropertyToID(std::string_view name) {
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    auto it = r.ids.find(name);
    if (it != r.ids.end()) return it->second;
    // The id is the name's index in names, so entries must never be removed or reordered.
    int id = static_cast<int>(r.names.size());
    r.names.emplace_back(name);
    r.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::IDToName(int id) {
    static const std::string kUnknown;
    Registry& r = Reg();
    std::lock_guard lock(r.mutex);
    if (id < 0 || id >= static_cast<int>(r.names.size())) return kUnknown;
    // The reference outlives the lock: a deque does not move its elements when it grows at the
    // end.
    return r.names[id];
}

}  // namespace engine::render
