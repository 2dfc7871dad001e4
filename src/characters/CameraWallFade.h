#pragma once
// CameraWallFade: on the game camera, next to its CameraFollowPlayer. After all per-frame
// updates it tests a slim box from the camera to the followed character's body against the
// "Wall" and "Door" layers; every wall it meets fades to `fadedAlpha` (a see-through copy of
// its material), and a wall no longer in the way fades back and gets its own materials again.
// Without a target every wall fades back; disabling the component restores them at once.
//
//   auto& fade = camera.AddComponent<CameraWallFade>();
//   fade.follow = &camera.GetComponent<CameraFollowPlayer>();
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::physics { class Collider; }
namespace engine::render { class Material; class MeshRenderer; }
class CameraFollowPlayer;

class CameraWallFade : public engine::Component {
public:
    // Whose target is kept in sight.
    engine::Ref<CameraFollowPlayer> follow;
    // Alpha of a wall in the way.
    float fadedAlpha = 0.3f;
    // Seconds of a full fade either way.
    float fadeSeconds = 0.15f;

    // Where on the character the sight line ends (above its feet), and the box's half size
    // across the line: about a body's width, so a wall hiding part of the body counts.
    static constexpr float kAimHeight = 0.7f;
    static constexpr float kHalfWidth = 0.4f;
    static constexpr float kHalfDepth = 0.5f;
    // The box stops this short of the aim point, so walls behind the character stay solid.
    static constexpr float kStopShort = 0.5f;

    // The current alpha of the renderer (1 when it is not faded).
    float AlphaOf(const engine::render::MeshRenderer& renderer) const;
    int fadedCount() const { return static_cast<int>(faded_.size()); }

    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Faded {
        engine::Ref<engine::render::MeshRenderer> renderer;
        std::vector<std::shared_ptr<engine::render::Material>> saved;
        std::shared_ptr<engine::render::Material> seeThrough;
        float alpha = 1.0f;
        bool inTheWay = false;
    };
    void MarkWallsInTheWay();
    void RestoreAll();

    std::vector<Faded> faded_;
    std::vector<engine::physics::Collider*> hits_;
};
