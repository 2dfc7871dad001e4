/*
 * Stores a mesh's vertex streams and sub-mesh indices in memory and generates ready-made shapes.
 * Setters replace one stream at a time and call Touch after the change, while only new positions
 * also refresh the bounds. The shape functions collect vertices and triangles in a Builder, whose
 * Finish hands them to a new mesh through those same setters. Capsules and spheres are profiles
 * turned about +Y by Lathe, and flat round faces come from Cap. Triangles wind counter-clockwise
 * when seen from the side their normals point to.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/core/MathUtil.h"

namespace engine::render {

using math::kPi;

// Points exactly on a face count as inside.
bool Bounds::Contains(const Vec3& p) const {
    Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

// Grows the existing box and never shrinks it, so whatever the box covered before, including its
// centre, stays covered.
void Bounds::Encapsulate(const Vec3& p) {
    Vec3 lo = glm::min(min(), p), hi = glm::max(max(), p);
    *this = FromMinMax(lo, hi);
}

Bounds Bounds::Transformed(const Mat4& m) const {
    // Centre moved, extents through the absolute matrix (same box as all eight corners).
    // Written out per axis with the operations of m * (center, 1) and of summing the columns
    // in order, so the box is the same to the bit; every camera asks for moved renderers.
    Bounds out;
    // The matrix is indexed [column][row], so k selects one output axis. A quarter turn about Z
    // takes extents (1, 2, 3) to (2, 1, 3); the absolute values stop negative entries from
    // shrinking the box. The bottom row is not read, so the matrix must be affine.
    for (int k = 0; k < 3; ++k) {
        out.center[k] = (m[0][k] * center.x + m[1][k] * center.y) + (m[2][k] * center.z + m[3][k] * 1.0f);
        out.extents[k] = ((0.0f + glm::abs(m[0][k]) * extents.x) + glm::abs(m[1][k]) * extents.y) + glm::abs(m[2][k]) * extents.z;
    }
    return out;
}

// GPU objects can only be released through a live backend; with none active the handles are simply
// dropped.
Mesh::~Mesh() {
    if (gpu.vao || gpu.vbo || gpu.ibo)
        if (RenderBackend* b = RenderSystem::ActiveBackend()) b->ReleaseMesh(gpu);
}

// The GPU handles are deliberately not in this list: the copy starts with empty ones, so two
// meshes never release the same buffers.
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices_(o.vertices_), normals_(o.normals_), uvs_(o.uvs_), colors_(o.colors_), subMeshes_(o.subMeshes_),
      bounds_(o.bounds_), dynamic_(o.dynamic_) {}

// This mesh keeps its own GPU handles and takes only the data, so Touch is needed to mark what was
// uploaded earlier as out of date.
Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    name = o.name;
    vertices_ = o.vertices_;
    normals_ = o.normals_;
    uvs_ = o.uvs_;
    colors_ = o.colors_;
    subMeshes_ = o.subMeshes_;
    bounds_ = o.bounds_;
    dynamic_ = o.dynamic_;
    Touch();
    return *this;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uvs_.clear();
    colors_.clear();
    // Sub-meshes keep their number and topology; only their indices go.
    for (auto& s : subMeshes_) s.indices.clear();
    bounds_ = {};
    Touch();
}

// Normals, UVs and colours are left as they were, so a caller that changes the vertex count must
// set those again too.
void Mesh::SetVertices(std::span<const Vec3> v) {
    vertices_.assign(v.begin(), v.end());
    RecalculateBounds();
    Touch();
}
void Mesh::SetNormals(std::span<const Vec3> n) {
    normals_.assign(n.begin(), n.end());
    Touch();
}
void Mesh::SetUVs(std::span<const Vec2> uv) {
    uvs_.assign(uv.begin(), uv.end());
    Touch();
}
void Mesh::SetColors(std::span<const Color> c) {
    colors_.assign(c.begin(), c.end());
    Touch();
}

void Mesh::SetIndices(std::span<const uint32_t> indices, MeshTopology topology, int subMesh) {
    if (subMesh < 0 || subMesh > 64) {
        Log::Warn("Mesh '{}': sub-mesh {} is out of range (0..64); indices ignored", name, subMesh);
        return;
    }
    // Gaps are filled with empty sub-meshes: setting number 3 on a mesh that has one also creates
    // 1 and 2.
    if (subMesh >= subMeshCount()) subMeshes_.resize(subMesh + 1);
    subMeshes_[subMesh].indices.assign(indices.begin(), indices.end());
    subMeshes_[subMesh].topology = topology;
    Touch();
}

// Shrinking discards the indices of the removed sub-meshes. At least one is kept, because the
// clamps in indices() and topology() need a valid last entry.
void Mesh::SetSubMeshCount(int count) {
    subMeshes_.resize(std::clamp(count, 1, 64));
    Touch();
}

// An out-of-range number gives the nearest existing sub-mesh instead of failing. The reference
// points into the mesh, so do not hold it across a change of the sub-mesh count.
const std::vector<uint32_t>& Mesh::indices(int subMesh) const {
    return subMeshes_[std::clamp(subMesh, 0, subMeshCount() - 1)].indices;
}

MeshTopology Mesh::topology(int subMesh) const { return subMeshes_[std::clamp(subMesh, 0, subMeshCount() - 1)].topology; }

int Mesh::indexCount() const {
    size_t n = 0;
    for (auto& s : subMeshes_) n += s.indices.size();
    return static_cast<int>(n);
}

// Does not call Touch itself; SetVertices does that after calling it.
void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first vertex rather than from zero keeps the origin out of the box when
    // the mesh lies away from it.
    Vec3 lo = vertices_[0], hi = vertices_[0];
    for (const Vec3& p : vertices_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

// Sums the face normals at each vertex and then normalises, which smooths across triangles that
// share a vertex. Vertices duplicated at the same position keep separate normals, so edges built
// that way stay hard.
void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vec3(0.0f));
    for (auto& s : subMeshes_) {
        if (s.topology != MeshTopology::Triangles) continue;
        // One or two leftover indices at the end do not form a triangle and are ignored.
        for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
            uint32_t a = s.indices[i], b = s.indices[i + 1], c = s.indices[i + 2];
            // Indices are not checked when they are set, so a triangle naming a missing vertex is
            // skipped here to avoid reading past the array.
            if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
            // Left unnormalised on purpose: its length is twice the triangle's area, so large
            // faces weigh more in the average.
            Vec3 n = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            normals_[a] += n;
            normals_[b] += n;
            normals_[c] += n;
        }
    }
    for (Vec3& n : normals_) {
        float len = glm::length(n);
        // Vertices used by no triangle, or only by degenerate ones, have no direction to normalise
        // and get +Y instead of a division by zero.
        n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    }
    Touch();
}

// ---------------------------------------------------------------- procedural shapes

namespace {

// Scratch buffers for one shape. Add appends to positions, normals and UVs together, so the three
// stay the same length and the returned index is valid in each.
struct Builder {
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<uint32_t> idx;
    uint32_t Add(const Vec3& p, const Vec3& normal, const Vec2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<uint32_t>(v.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { idx.insert(idx.end(), {a, b, c}); }
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_shared<Mesh>(name);
        m->SetVertices(v);
        m->SetNormals(n);
        m->SetUVs(uv);
        m->SetIndices(idx);
        return m;
    }
    // A surface of revolution about +Y from a profile of (radius, y) points, bottom to top.
    void Lathe(const std::vector<Vec2>& profile, int segments) {
        // Indices are offset by what the builder already holds, so a lathe can be added after
        // other geometry.
        uint32_t base = static_cast<uint32_t>(v.size());
        int rings = static_cast<int>(profile.size());
        for (int r = 0; r < rings; ++r) {
            // Runs one step past the last segment: the seam vertex is stored twice, so u can end
            // at 1 there while starting at 0 on the same spot.
            for (int s = 0; s <= segments; ++s) {
                float a = 2.0f * kPi * static_cast<float>(s) / segments;
                Vec3 dir(std::sin(a), 0.0f, std::cos(a));
                Vec3 p = dir * profile[r].x + Vec3(0, profile[r].y, 0);
                // Normal from the profile's slope.
                Vec2 prev = profile[std::max(r - 1, 0)], next = profile[std::min(r + 1, rings - 1)];
                Vec2 t = next - prev;
                // Turns the profile's tangent a quarter turn outwards. A vertical wall (t.x = 0)
                // gives dir, and a radius growing at constant height gives -Y, so the profile must
                // run bottom to top. The tiny offset avoids normalising a zero vector when
                // neighbouring points coincide.
                Vec3 nrm = glm::normalize(dir * t.y - Vec3(0, t.x, 0) + Vec3(1e-6f));
                Add(p, nrm, {static_cast<float>(s) / segments, static_cast<float>(r) / (rings - 1)});
            }
        }
        uint32_t stride = segments + 1;
        for (int r = 0; r + 1 < rings; ++r)
            for (int s = 0; s < segments; ++s) {
                // a and b lie on the lower ring, c and d straight above them on the next one.
                uint32_t a = base + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
                // Counter-clockwise seen from outside.
                if (profile[r].x > 1e-6f) Tri(a, b, d);
                // Where a ring shrinks to a point on the axis, two corners of the quad coincide;
                // the radius tests leave out the triangle that would have no area.
                if (profile[r + 1].x > 1e-6f) Tri(a, d, c);
            }
    }
    void Cap(float radius, float y, int segments, bool up) {
        Vec3 nrm(0, up ? 1.0f : -1.0f, 0);
        // The cap has its own centre and rim vertices, so its flat normal is not blended with that
        // of an adjoining side.
        uint32_t centre = Add({0, y, 0}, nrm, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(v.size());
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / segments;
            Add({std::sin(a) * radius, y, std::cos(a) * radius}, nrm, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        }
        for (int s = 0; s < segments; ++s) {
            // The angle runs from +Z towards +X, which is counter-clockwise from above; a downward
            // cap swaps the last two corners to face the other way.
            if (up) Tri(centre, first + s, first + s + 1);
            else Tri(centre, first + s + 1, first + s);
        }
    }
};

}  // namespace

std::shared_ptr<Mesh> Mesh::Box(const Vec3& size) {
    Builder b;
    Vec3 h = size * 0.5f;
    // Each face: normal, and two axes u, v with u x v = normal (counter-clockwise from outside).
    const Vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
                              {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
    for (auto& f : faces) {
        Vec3 n = f[0], u = f[1], w = f[2];
        // The products are per component: for size (2, 4, 6) the first corner of the +X face is
        // (1, -2, 3). Each face has four vertices of its own, 24 in total, which keeps the edges
        // hard.
        uint32_t i0 = b.Add(h * (n - u - w), n, {0, 0});
        uint32_t i1 = b.Add(h * (n + u - w), n, {1, 0});
        uint32_t i2 = b.Add(h * (n + u + w), n, {1, 1});
        uint32_t i3 = b.Add(h * (n - u + w), n, {0, 1});
        b.Tri(i0, i1, i2);
        b.Tri(i0, i2, i3);
    }
    return b.Finish("Box");
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    radius = std::max(radius, 1e-4f);
    // A height below the diameter is raised to it, which leaves a sphere with a straight part of
    // length zero.
    height = std::max(height, 2.0f * radius);
    float half = height * 0.5f - radius;
    std::vector<Vec2> profile;
    for (int i = 0; i <= capRings; ++i) {  // bottom cap, from the pole up
        float a = -0.5f * kPi + 0.5f * kPi * static_cast<float>(i) / capRings;
        profile.push_back({std::cos(a) * radius, -half + std::sin(a) * radius});
    }
    // The equator appears once in each cap, and the band between these two rings forms the
    // straight side. Radius 0.5 and height 2 put them at y = -0.5 and 0.5.
    for (int i = 0; i <= capRings; ++i) {  // top cap, from the equator to the pole
        float a = 0.5f * kPi * static_cast<float>(i) / capRings;
        profile.push_back({std::cos(a) * radius, half + std::sin(a) * radius});
    }
    // The cosine of a rounded quarter turn is not exactly zero, so the poles are set onto the axis
    // by hand.
    profile.front().x = 0.0f;
    profile.back().x = 0.0f;
    Builder b;
    b.Lathe(profile, segments);
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    float h = height * 0.5f;
    // Neighbouring quads repeat the vertices on their common edge with equal normals, so the side
    // looks round, while the caps added below keep a sharp rim.
    for (int s = 0; s < segments; ++s) {  // side quads with their own normals
        float a0 = 2.0f * kPi * s / segments, a1 = 2.0f * kPi * (s + 1) / segments;
        Vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
        uint32_t i0 = b.Add(d0 * radius + Vec3(0, -h, 0), d0, {u0, 0});
        uint32_t i1 = b.Add(d1 * radius + Vec3(0, -h, 0), d1, {u1, 0});
        uint32_t i2 = b.Add(d1 * radius + Vec3(0, h, 0), d1, {u1, 1});
        uint32_t i3 = b.Add(d0 * radius + Vec3(0, h, 0), d0, {u0, 1});
        b.Tri(i0, i1, i2);
        b.Tri(i0, i2, i3);
    }
    b.Cap(radius, h, segments, true);
    b.Cap(radius, -h, segments, false);
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<Vec2> profile;
    // The rings are evenly spaced in angle from the south to the north pole: 6 rings make 7
    // profile points, 30 degrees apart.
    for (int i = 0; i <= rings; ++i) {
        float a = -0.5f * kPi + kPi * static_cast<float>(i) / rings;
        profile.push_back({std::cos(a) * radius, std::sin(a) * radius});
    }
    profile.front().x = 0.0f;
    profile.back().x = 0.0f;
    Builder b;
    b.Lathe(profile, segments);
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> Mesh::Lathe(std::span<const Vec2> profile, int segments) {
    Builder b;
    b.Lathe(std::vector<Vec2>(profile.begin(), profile.end()), std::max(segments, 3));
    return b.Finish("Lathe");
}

// Bakes each part's matrix and colour into the vertices to give a single mesh. Only sub-mesh 0 of
// each part is taken, and parts without a mesh are skipped.
std::shared_ptr<Mesh> Mesh::Combine(std::span<const Part> parts, std::string name) {
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<Color> colors;
    std::vector<uint32_t> idx;
    for (const Part& part : parts) {
        if (!part.mesh) continue;
        const Mesh& m = *part.mesh;
        const auto base = static_cast<uint32_t>(v.size());
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling; the
        // matrix must be invertible for this.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(part.matrix)));
        for (int i = 0; i < m.vertexCount(); ++i) {
            v.push_back(Vec3(part.matrix * Vec4(m.vertices_[i], 1.0f)));
            // A stream shorter than the vertex list is padded: +Y for normals, zero for UVs and
            // white for colours, so the combined streams stay the same length.
            Vec3 nrm = i < static_cast<int>(m.normals_.size()) ? normalMatrix * m.normals_[i] : Vec3(0, 1, 0);
            n.push_back(glm::length(nrm) > 1e-12f ? glm::normalize(nrm) : Vec3(0, 1, 0));
            uv.push_back(i < static_cast<int>(m.uvs_.size()) ? m.uvs_[i] : Vec2(0.0f));
            colors.push_back(part.color * (i < static_cast<int>(m.colors_.size()) ? m.colors_[i] : Color(1.0f)));
        }
        // Indices shift by the vertices gathered before this part: index 2 of a part that follows
        // 24 vertices becomes 26.
        for (uint32_t i : m.indices(0)) idx.push_back(base + i);
    }
    auto out = std::make_shared<Mesh>(std::move(name));
    out->SetVertices(v);
    out->SetNormals(n);
    out->SetUVs(uv);
    out->SetColors(colors);
    out->SetIndices(idx);
    return out;
}

// Lies in the XZ plane and has triangles facing +Y only.
std::shared_ptr<Mesh> Mesh::Disc(float radius, int segments) {
    Builder b;
    b.Cap(radius, 0.0f, std::max(segments, 3), true);
    return b.Finish("Disc");
}

std::shared_ptr<Mesh> Mesh::Fan(float radius, float angleDegrees, int segments) {
    segments = std::max(segments, 1);
    Builder b;
    Vec3 up(0, 1, 0);
    uint32_t apex = b.Add({0, 0, 0}, up, {0.5f, 0.5f});
    float full = glm::radians(angleDegrees);
    for (int s = 0; s <= segments; ++s) {
        // The sector is centred on +Z: 90 degrees in 2 segments puts rim points at -45, 0 and 45
        // degrees.
        float a = -0.5f * full + full * static_cast<float>(s) / segments;  // 0 = +Z, positive towards +X
        Vec3 d(std::sin(a), 0, std::cos(a));
        b.Add(d * radius, up, {0.5f + 0.5f * d.x, 0.5f + 0.5f * d.z});
    }
    // The rim follows directly after the apex, so 2 segments give the triangles (0, 1, 2) and (0,
    // 2, 3), facing up.
    for (int s = 0; s < segments; ++s) b.Tri(apex, apex + 1 + s, apex + 2 + s);
    return b.Finish("Fan");
}

// Stands upright in the XY plane, centred on the origin and facing -Z.
std::shared_ptr<Mesh> Mesh::Quad(const Vec2& size) {
    Builder b;
    Vec2 h = size * 0.5f;
    Vec3 n(0, 0, -1);
    uint32_t i0 = b.Add({-h.x, -h.y, 0}, n, {0, 0});
    uint32_t i1 = b.Add({h.x, -h.y, 0}, n, {1, 0});
    uint32_t i2 = b.Add({h.x, h.y, 0}, n, {1, 1});
    uint32_t i3 = b.Add({-h.x, h.y, 0}, n, {0, 1});
    // (b - a) x (c - a) points to -Z.
    b.Tri(i0, i2, i1);
    b.Tri(i0, i3, i2);
    return b.Finish("Quad");
}

}  // namespace engine::render
