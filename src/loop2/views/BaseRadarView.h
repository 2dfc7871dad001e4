#pragma once
// Game::BaseRadarView: what the cone (RadarView) and the disc (CircleRadarView) share: a flat
// mesh on the ground, clipped where obstacles cut the line of sight, and the sight lines that
// find a victim inside it. See views.h for the manual.
//
// Clipping runs in LateUpdate on every second frame (a random parity per view, drawn when the
// view is first enabled): one overlap test of the view's area against obstacles; when it finds
// none and the last pass found none either, nothing else is done. Otherwise one line per
// outline point, and the mesh is rebuilt only when some point's obstacle distance changed.
// Obstacles are every layer except "Victim"; the colliders of the view's own unit (the objects
// above the view) never count as obstacles, or the unit's own body would keep every pass busy.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

namespace engine::physics {
class Collider;
}
namespace engine::render {
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace engine::render

namespace Game {

class BaseRadarView : public engine::Component {
public:
    // Scene settings: where the mesh goes and who draws it. Empty: taken from the view's own
    // object when it is first enabled.
    engine::Ref<engine::render::MeshFilter> _meshFilter;
    engine::Ref<engine::render::MeshRenderer> _meshRenderer;

    void OnEnable() override;
    void LateUpdate() override;

    // The collider of the first victim a sight line hits, or null. Uses the clipped outline of
    // the last clipping pass (at most two frames old). Allocates nothing.
    virtual engine::physics::Collider* GetSeenVictim() = 0;

    // Inspection (tests, debug drawing): the clipped outline in local units (point 0 is the
    // apex or centre), the mesh, the parity, and counters of the clipping work.
    const std::vector<engine::Vec3>& clippedVertices() const { return _tempVertices; }
    const std::vector<engine::Vec3>& fullVertices() const { return _vertices; }
    const std::vector<engine::Vec2>& clippedUvs() const { return _tempUvs; }
    const std::shared_ptr<engine::render::Mesh>& mesh() const { return _mesh; }
    bool isEven() const { return _isEven; }
    // Clipping passes that ran (the frame's parity matched), lines they cast, mesh rebuilds.
    int passCount() const { return _passCount; }
    int linecastCount() const { return _linecastCount; }
    int rebuildCount() const { return _rebuildCount; }

protected:
    // Fills _vertices, _uvs and _triangles for the shape.
    virtual void BuildShape() = 0;
    // Whether any collider of the mask overlaps the view's area (own unit excluded).
    virtual bool AreaOverlaps(uint32_t layerMask) = 0;
    // Texture coordinate of a shortened outline point.
    virtual engine::Vec2 UvOf(const engine::Vec3& local) const = 0;

    // A local point of the view as a world point.
    engine::Vec3 Convert(const engine::Vec3& v) const;
    // The first victim hit by a line from the view to the clipped points first..last.
    engine::physics::Collider* CastToVictims(int first, int last);
    // Counts the hits of an overlap result that are not part of the view's own unit.
    int CountForeign(engine::physics::Collider* const* hits, int count) const;

    std::vector<engine::Vec3> _vertices;
    std::vector<engine::Vec2> _uvs;
    std::vector<uint32_t> _triangles;
    std::vector<float> _distances;
    std::vector<float> _linecastDistances;
    std::vector<float> _tempDistances;
    std::vector<engine::Vec3> _tempVertices;
    std::vector<engine::Vec2> _tempUvs;
    bool _isEven = false;
    std::shared_ptr<engine::render::Mesh> _mesh;
    uint32_t _layerMask = 0;
    uint32_t _victimLayerMask = 0;

    // Overlap results of one query (a handful at most near a unit).
    static constexpr int kOverlapCapacity = 16;
    engine::physics::Collider* _overlaps[kOverlapCapacity] = {};

private:
    void SetUp();
    void Clip();

    bool _isSetUp = false;
    int _passCount = 0;
    int _linecastCount = 0;
    int _rebuildCount = 0;
};

}  // namespace Game
