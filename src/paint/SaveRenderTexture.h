#pragma once
// SaveRenderTexture: a developer capture tool. The space key (or SaveTexture()) renders
// `camera` once into a width x height target and saves it as a 24-bit RGB PNG to
// "captures/SavedScreen.png" in the data folder, overwriting the last save. The camera's own
// target is put back afterwards.
//
//   auto& saver = tools.AddComponentWith<SaveRenderTexture>([&](SaveRenderTexture& s) {
//       s.camera = mainCamera;           // width 1080, height 1920 by default
//   });
//   saver.SaveTexture();
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

class SaveRenderTexture : public engine::Component {
public:
    engine::Ref<engine::render::Camera> camera;
    // Size of the capture in pixels (1..8192), read when the component is created.
    int width = 1080;
    int height = 1920;
    // Folder the capture goes under; empty: engine::platform::DataDirectory().
    std::string dataDirectory;

    // Renders and saves now. False (logged) when nothing was written.
    bool SaveTexture();
    // The file SaveTexture() writes ("" when there is no usable data folder).
    std::string SavePath() const;

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::render::RenderTexture> target_;
};
