#pragma once
// SightFan: gives the sight cone's two renderers meshes that cover only what they can show,
// rebuilt every drawn frame from rays cast across the cone's opening against walls and doors:
//   renderer1 (in sight)      a fan from the seeker's eye out to the first wall in every
//                             direction (never past it, never past the floor's edge);
//   renderer2 (out of sight)  the strips of the cone's reach that lie behind that first
//                             wall: the seeker's blind spots, where a hider is safe.
// The view shader still decides per pixel what is in sight (depth image, the cone's angle);
// the meshes only keep it from working on floor it could never colour, and keep the drawing
// inside the arena. The floor is the box collider on the "Floor" layer under the seeker,
// looked up again when the seeker stands on another one; without one, only walls clip.
//
//   auto& fan = rigRoot.AddComponent<SightFan>();
//   fan.radar = &radar; fan.radius = 12;
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "sight/SightConeShape.h"

class RadarVisualizer;
namespace engine::physics { class BoxCollider; }
namespace engine::render { class Mesh; class MeshRenderer; }

class SightFan : public engine::Component {
public:
    // The cone whose renderers get the meshes and whose depth camera is the eye.
    engine::Ref<RadarVisualizer> radar;
    // How far the cone reaches on the floor.
    float radius = kSightConeReach;
    // Degrees between two rays; the fan opens a little wider than the cone so that the
    // shader's soft edge has room.
    float rayStep = 1.25f;
    float edgeMargin = 2.0f;
    // Rays are cast this high above the seeker's feet (below every wall top).
    float rayHeight = 0.5f;

    // Rays of the last rebuild (tests, the debug screen).
    int rayCount() const { return static_cast<int>(hit_.size()); }

    void Start() override;
    void LateUpdate() override;

private:
    struct Rect {
        engine::Vec2 lo{0.0f}, hi{0.0f};
        bool valid = false;
    };
    void Rebuild();
    void FindFloor(const engine::Vec3& feet);
    float ExitDistance(const engine::Vec2& from, const engine::Vec2& dir) const;

    std::shared_ptr<engine::render::Mesh> inSight_, outOfSight_;
    engine::Ref<engine::physics::BoxCollider> floor_;
    Rect rect_;
    std::vector<float> hit_, exit_;
    std::vector<engine::Vec3> vertices_;
    std::vector<engine::Vec2> uvs_;
    std::vector<uint32_t> indices_;
    uint32_t blockMask_ = 0, floorMask_ = 0;
};
