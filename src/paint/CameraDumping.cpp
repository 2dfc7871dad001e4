/*
 * Renders one mesh into an off-screen texture every frame and writes that texture to disk on
 * request. Start takes the sibling Camera and creates the texture, Update handles the keys and
 * then redraws the texture, and Save reads its pixels back and hands them to CaptureFile. Without
 * a Camera the texture is still cleared, but nothing is drawn into it.
 */
#include "paint/CameraDumping.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "paint/CaptureFile.h"

using namespace engine;
using namespace engine::render;

void CameraDumping::Start() {
    if (auto* cam = gameObject().GetComponent<Camera>()) {
        cam->nearClipPlane = 0.01f;
        cam->SetEnabled(false);
        camera_ = cam;
    } else {
        Log::Warn("CameraDumping on '{}': the object has no Camera; add one before the first frame", name());
    }
    renderTexture = std::make_shared<RenderTexture>(1024, 1024, 0, TextureFormat::RGBA8);
}

void CameraDumping::Update() {
    auto& in = input::Input::Of(world());
    Camera* cam = camera_.get();
    if (in.GetKeyDown(input::Key::T) && replacementShader && cam) cam->SetReplacementShader(replacementShader, "RenderType");
    // Saving comes before this frame's clear and draw, so the file holds what the previous Update
    // drew.
    if (in.GetKeyDown(input::Key::S)) Save();

    auto& rs = RenderSystem::Of(world());
    RenderTexture* before = rs.activeRenderTarget();
    rs.SetRenderTarget(renderTexture.get());
    rs.ClearRenderTarget(true, true, Color(0.0f, 0.0f, 1.0f, 1.0f));
    if (mesh && material && cam) rs.DrawMeshNow(*mesh, cam->projectionMatrix() * cam->cameraToWorldMatrix(), *material);
    rs.SetRenderTarget(before);
}

std::string CameraDumping::SavePath() const { return CaptureFile::Resolve(dataDirectory, CaptureFile::kCameraDumpingFile); }

bool CameraDumping::Save() {
    // Null until Start has run, so an earlier call saves nothing.
    if (!renderTexture) return false;
    std::string path = SavePath();
    if (path.empty()) return false;
    Image image(renderTexture->width(), renderTexture->height());
    renderTexture->ReadPixels(image);
    return CaptureFile::WritePng(image, path, true);
}

void CameraDumping::OnDestroy() {
    if (renderTexture) renderTexture->Release();
}
