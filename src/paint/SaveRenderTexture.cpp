/*
 * Borrows a scene camera for one off-screen render, reads the pixels back and hands them to
 * CaptureFile. The target is made once in OnCreate(), so changing the size later has no effect.
 */
#include "paint/SaveRenderTexture.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "paint/CaptureFile.h"

using namespace engine;
using namespace engine::render;

void SaveRenderTexture::OnCreate() {
    // One bad side replaces both: 500 x 9000 becomes 1080 x 1920.
    if (width < 1 || width > 8192 || height < 1 || height > 8192) {
        Log::Warn("SaveRenderTexture on '{}': {} x {} is outside 1..8192; using 1080 x 1920", name(), width, height);
        width = 1080;
        height = 1920;
    }
    target_ = std::make_shared<RenderTexture>(width, height, 32, TextureFormat::RGBA8);
}

void SaveRenderTexture::Update() {
    if (input::Input::Of(world()).GetKeyDown(input::Key::Space)) SaveTexture();
}

std::string SaveRenderTexture::SavePath() const { return CaptureFile::Resolve(dataDirectory, CaptureFile::kSavedScreenFile); }

bool SaveRenderTexture::SaveTexture() {
    Camera* cam = camera.get();
    if (!cam || !target_) {
        Log::Warn("SaveRenderTexture on '{}': no camera to capture; set `camera`", name());
        return false;
    }
    std::string path = SavePath();
    if (path.empty()) return false;
    // The camera's own target is held here across the render. Put it back before any return added
    // below, or the camera goes on drawing into the capture.
    std::shared_ptr<RenderTexture> own = cam->targetTexture;
    cam->targetTexture = target_;
    cam->Render();
    cam->targetTexture = std::move(own);
    Image image(target_->width(), target_->height());
    target_->ReadPixels(image);
    return CaptureFile::WritePng(image, path, false);
}

void SaveRenderTexture::OnDestroy() {
    if (target_) target_->Release();
}
