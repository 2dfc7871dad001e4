#pragma once
// CameraDumping: a developer capture tool on an object with a Camera. Every frame it clears
// `renderTexture` (1024 x 1024 RGBA8) to blue and draws `mesh` with `material` into it under
// the matrix projection x camera-to-world of its camera. Key T makes the camera draw with
// `replacementShader` (objects matched by their "RenderType" tag); key S saves
// `renderTexture` as PNG to "captures/save.png" in the data folder, overwriting the last save.
// The camera itself is disabled at the first frame (near plane 0.01) and renders only when
// someone asks it to.
//
//   auto& dump = camObj.AddComponent<CameraDumping>();   // camObj has a Camera
//   dump.mesh = Mesh::Quad();
//   dump.material = Material::Create("Unlit", colors::kRed);
//   dump.dataDirectory = "/tmp/run";                      // optional; else the data folder
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

class CameraDumping : public engine::Component {
public:
    std::shared_ptr<engine::render::Shader> replacementShader;
    // Created at the first frame; released when the component is destroyed.
    std::shared_ptr<engine::render::RenderTexture> renderTexture;
    std::shared_ptr<engine::render::Mesh> mesh;
    std::shared_ptr<engine::render::Material> material;
    // Kept for scenes that set it; no step uses it.
    bool drawNow = false;
    // Folder the capture goes under; empty: engine::platform::DataDirectory().
    std::string dataDirectory;

    // Saves renderTexture now (what S does). False (logged) when nothing was written.
    bool Save();
    // The file Save() writes ("" when there is no usable data folder).
    std::string SavePath() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::render::Camera> camera_;
};
