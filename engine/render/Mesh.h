#pragma once
// Mesh: vertex arrays (positions, normals, texture coordinates, colours), index lists per
// sub-mesh and bounds. Meshes are shared assets held by std::shared_ptr; a dynamic mesh is
// edited by code every frame (the back end re-uploads it when its version changes).
//
//   auto fan = std::make_shared<Mesh>("Fan");
//   fan->MarkDynamic();
//   fan->SetVertices(points); fan->SetUVs(uvs); fan->SetIndices(tris);   // every frame
//   auto box = Mesh::Box({1, 2, 1});                                      // procedural
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/Color.h"
#include "engine/render/GpuHandles.h"

namespace engine::render {

// Axis-aligned box given by centre and half extents.
struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool Contains(const Vec3& p) const;
    // Grows the box to hold p.
    void Encapsulate(const Vec3& p);
    // The box holding this one moved by the matrix (all eight corners).
    Bounds Transformed(const Mat4& m) const;
    static Bounds FromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

enum class MeshTopology : uint8_t { Triangles, Lines };

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}
    ~Mesh();
    // A copy has its own GPU buffers.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;

    // Editing. Arrays that are set must all have vertexCount() entries when drawn; missing
    // normals, uvs or colours are drawn as (0,1,0), (0,0) and white. Indices are vertex
    // numbers; a triangle (a, b, c) faces the side (b - a) x (c - a) points to.
    void Clear();  // vertices, attributes and indices; keeps the name and dynamic flag
    void SetVertices(std::span<const Vec3> vertices);
    void SetNormals(std::span<const Vec3> normals);
    void SetUVs(std::span<const Vec2> uvs);
    void SetColors(std::span<const Color> colors);
    void SetIndices(std::span<const uint32_t> indices, MeshTopology topology = MeshTopology::Triangles, int subMesh = 0);
    void SetTriangles(std::span<const uint32_t> indices, int subMesh = 0) { SetIndices(indices, MeshTopology::Triangles, subMesh); }
    // Number of sub-meshes (one material slot each); extra slots draw the last one.
    void SetSubMeshCount(int count);

    // Normals of each vertex averaged from its triangles (flat when vertices are not shared).
    void RecalculateNormals();
    void RecalculateBounds();
    // A hint that the mesh changes often (buffers are allocated for streaming).
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uvs() const { return uvs_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<uint32_t>& indices(int subMesh = 0) const;
    MeshTopology topology(int subMesh = 0) const;
    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int indexCount() const;  // all sub-meshes
    // Bounds in mesh space; updated by SetVertices.
    const Bounds& bounds() const { return bounds_; }
    // Increases on every edit.
    uint64_t version() const { return version_; }

    // Procedural shapes, centred on the origin, low-poly (flat shading suits them).
    // Box of the given full size.
    static std::shared_ptr<Mesh> Box(const Vec3& size = Vec3(1.0f));
    // Capsule along +Y, total height including the caps (height >= 2 * radius).
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 12, int capRings = 3);
    // Cylinder along +Y with caps.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 12);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 12, int rings = 8);
    // Flat disc in the XZ plane facing +Y.
    static std::shared_ptr<Mesh> Disc(float radius = 0.5f, int segments = 24);
    // Flat fan in the XZ plane facing +Y: apex at the origin, centred on +Z, opening the
    // given full angle in degrees; uv (0.5, 0.5) at the apex, the rim 0.5 away from it.
    static std::shared_ptr<Mesh> Fan(float radius = 1.0f, float angleDegrees = 90.0f, int segments = 16);
    // Quad in the XY plane facing -Z (towards a camera looking along +Z), uv 0..1 with u
    // growing along +X (the viewer's right).
    static std::shared_ptr<Mesh> Quad(const Vec2& size = Vec2(1.0f));
    // Surface of revolution about +Y from (radius, y) points, bottom to top, with normals
    // from the profile's slope (smooth round the axis). A radius of 0 closes a pole.
    static std::shared_ptr<Mesh> Lathe(std::span<const Vec2> profile, int segments = 16);

    // One mesh from several: each part's vertices moved by its matrix (normals by the
    // matrix's inverse transpose) and coloured with its colour (times the part's own vertex
    // colours). Sub-mesh 0 of each part only. Fewer renderers, fewer draw calls.
    struct Part {
        std::shared_ptr<const Mesh> mesh;
        Mat4 matrix{1.0f};
        Color color{1.0f};
    };
    static std::shared_ptr<Mesh> Combine(std::span<const Part> parts, std::string name = "Combined");

    // Back-end state; not for game code.
    mutable detail::GpuMesh gpu;

private:
    struct SubMesh {
        std::vector<uint32_t> indices;
        MeshTopology topology = MeshTopology::Triangles;
    };
    void Touch() { ++version_; }

    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uvs_;
    std::vector<Color> colors_;
    std::vector<SubMesh> subMeshes_{1};
    Bounds bounds_;
    bool dynamic_ = false;
    uint64_t version_ = 1;
};

}  // namespace engine::render
