#pragma once
// RadarController: a flat fan-shaped view mesh around a target, built from ray casts against
// walls and doors so that the fan stops at the first wall in every direction. Drawn with
// whatever material the mesh filter's renderer has; texture coordinates map the full radius
// to the edge of the texture ((0.5, 0.5) at the centre).
//
// The fan is rebuilt at the first frame and then every second frame (odd frame counts), so
// it lags the target by up to one frame. The vertices are world positions: keep the mesh
// filter's object at the world origin without rotation or scale. Cost per rebuild:
// resolution + 1 ray casts; the arrays are reused, nothing is allocated.
//
//   auto& fan = world.CreateObject("ViewFan");
//   auto& filter = fan.AddComponent<MeshFilter>();
//   fan.AddComponent<MeshRenderer>().sharedMaterials = {Material::Create("UnlitTransparent")};
//   fan.AddComponentWith<RadarController>([&](RadarController& c) {
//       c.target = &seeker; c.meshFilter = &filter; c.radius = 6; c.fov = 90; c.resolution = 32; });
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine::render {
class Mesh;
class MeshFilter;
}  // namespace engine::render

class RadarController : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;  // whose transform the fan follows
    engine::Vec3 offset{0.0f};                // added to the target's position: the fan's centre
    engine::Ref<engine::render::MeshFilter> meshFilter;  // receives the generated mesh
    float radius = 1.0f;       // length of the view, world units, > 0
    float offsetAngle = 0.0f;  // turns the whole fan, degrees
    float fov = 90.0f;         // full opening angle, degrees
    int resolution = 1;        // triangles in the fan, >= 1
    int frameCount = 0;        // frames seen

    // Derived at the first frame.
    uint32_t blockMask() const { return blockMask_; }
    float deltaAngle() const { return deltaAngle_; }
    const std::shared_ptr<engine::render::Mesh>& mesh() const { return mesh_; }

    void Start() override;
    void Update() override;

private:
    void Rebuild();

    bool ready_ = false;
    uint32_t blockMask_ = 0;
    float deltaAngle_ = 0.0f;
    std::shared_ptr<engine::render::Mesh> mesh_;
    std::vector<engine::Vec3> vertices_;
    std::vector<engine::Vec2> uvs_;
    std::vector<uint32_t> indices_;
};
