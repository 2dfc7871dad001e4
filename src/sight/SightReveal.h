#pragma once
// SightReveal: draws the bodies on the "Invisible" layer into the playing camera only where
// the sight cone sees them (inside the cone, not behind a wall), with the "Sight/Reveal"
// shader fed by the same inputs as the cone. That is how the player's seeker sees hiders only
// through its cone: Hider::SetVisibleToSeeker(false) moves their bodies to "Invisible", and
// the playing camera stops drawing that layer itself while this component is enabled.
//
// Each body keeps its colour: its material's "_Color" is copied every frame (lit when the
// part is opaque, blended when it is translucent, such as a soft shadow; textures are not
// carried over).
// Cost: one queued draw per visible body part per frame; no allocation once every body has
// been seen (one material per body part, kept until the part is destroyed).
//
//   auto& reveal = radarObject.AddComponent<SightReveal>();
//   reveal.radar = &radar;            // the cone whose inputs are used
//   reveal.viewCamera = &gameCamera;  // null: Camera::Main
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class RadarVisualizer;
namespace engine::render {
class Camera;
class Material;
class Mesh;
class MeshRenderer;
}  // namespace engine::render

class SightReveal : public engine::Component {
public:
    // The cone whose depth image and inputs decide what is seen.
    engine::Ref<RadarVisualizer> radar;
    // The camera the bodies are drawn into; null means Camera::Main at each frame.
    engine::Ref<engine::render::Camera> viewCamera;

    // Body parts drawn last frame (for tests and the debug screen).
    int revealedCount() const { return revealedCount_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Body {
        engine::Ref<engine::render::MeshRenderer> renderer;
        std::shared_ptr<engine::render::Material> material;
    };
    engine::render::Camera* ViewCamera() const;

    std::vector<Body> bodies_;
    int revealedCount_ = 0;
};
