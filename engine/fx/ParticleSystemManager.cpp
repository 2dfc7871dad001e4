/*
 * Steps the registered particle systems once per frame and turns their particles into meshes. In
 * the Animation phase it simulates the active systems, removes list entries emptied meanwhile,
 * then draws. Drawing builds one mesh of world-space quads per system and hands it to the render
 * system; without a GL renderer or a main camera it is skipped while simulation still runs. The
 * list holds plain pointers that it doesn't own, so a system must unregister before it dies, as
 * ParticleSystem::OnDestroy does.
 */
#include "engine/fx/ParticleSystemManager.h"

#include <algorithm>
#include <cmath>

#include "engine/fx/ParticleSystem.h"
#include "engine/render/render.h"

namespace engine::fx {

namespace {

// A 32 x 32 white sprite with alpha in the shape's form.
std::shared_ptr<render::Texture> MakeSprite(ParticleSprite sprite) {
    constexpr int kSize = 32;
    render::Image image(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Pixel centres map to the range -1 to 1: x = 0 gives -0.96875 and x = 31 gives
            // 0.96875.
            float u = (x + 0.5f) / kSize * 2.0f - 1.0f, v = (y + 0.5f) / kSize * 2.0f - 1.0f;
            float r = std::sqrt(u * u + v * v);
            float a = 0.0f;
            switch (sprite) {
                // The second step smooths the linear falloff to a * a * (3 - 2a): r = 0.75 gives
                // 0.25, then about 0.16.
                case ParticleSprite::SoftDisc: a = std::clamp(1.0f - r, 0.0f, 1.0f); a *= a * (3 - 2 * a); break;
                case ParticleSprite::Ring: a = std::clamp(1.0f - std::fabs(r - 0.7f) * 6.0f, 0.0f, 1.0f); break;
                case ParticleSprite::Star: {
                    float ang = std::atan2(v, u);
                    // The absolute cosine of 2.5 times the angle peaks five times per turn, giving
                    // five points that reach 0.95 with valleys at 0.45.
                    float edge = 0.45f + 0.5f * std::pow(std::fabs(std::cos(2.5f * ang)), 3.0f);
                    a = std::clamp((edge - r) * 8.0f, 0.0f, 1.0f);
                    break;
                }
                case ParticleSprite::Square: a = std::max(std::fabs(u), std::fabs(v)) < 0.9f ? 1.0f : 0.0f; break;
                case ParticleSprite::Footprint: {
                    // A sole (ellipse) and a heel, toes toward +v.
                    float sole = (u * u) / 0.16f + ((v - 0.25f) * (v - 0.25f)) / 0.36f;
                    float heel = (u * u) / 0.12f + ((v + 0.55f) * (v + 0.55f)) / 0.09f;
                    a = (sole < 1.0f || heel < 1.0f) ? 1.0f : 0.0f;
                    break;
                }
                case ParticleSprite::Drop: {
                    // The half width grows from 0 at v = 1 to 0.55 at v = -1, so the tip points
                    // toward +v.
                    float w = 0.55f * std::sqrt(std::max(0.0f, (1.0f - v) * 0.5f));
                    a = (std::fabs(u) < w && v < 0.95f && v > -0.95f) ? 1.0f : 0.0f;
                    break;
                }
            }
            image.SetPixel(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255.0f))});
        }
    return std::make_shared<render::Texture>(image);
}

}  // namespace

ParticleSystemManager::ParticleSystemManager(World& world) { world.Subscribe(FramePhase::Animation, *this); }
ParticleSystemManager::~ParticleSystemManager() = default;

void ParticleSystemManager::Register(ParticleSystem& system) {
    // A second entry for the same system would simulate it twice per frame.
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.push_back(&system);
}

void ParticleSystemManager::Unregister(ParticleSystem& system) {
    auto it = std::find(systems_.begin(), systems_.end(), &system);
    if (it == systems_.end()) return;
    // Erasing during the pass in RunPhase would shift later entries and make the loop skip one, so
    // the slot is emptied and removed afterwards.
    if (iterating_) {
        *it = nullptr;
        holes_ = true;
    } else {
        systems_.erase(it);
    }
}

int ParticleSystemManager::systemCount() const {
    return static_cast<int>(std::count_if(systems_.begin(), systems_.end(), [](auto* s) { return s; }));
}

int ParticleSystemManager::particleCount() const {
    int n = 0;
    for (auto* s : systems_)
        if (s) n += s->particleCount();
    return n;
}

void ParticleSystemManager::RunPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Animation) return;
    float dt = world.time().deltaTime;
    iterating_ = true;
    // Indexing with a fresh size check stays valid if a system registers during the pass and the
    // vector reallocates; the newcomer is reached in this same pass.
    for (size_t i = 0; i < systems_.size(); ++i)
        if (ParticleSystem* s = systems_[i]; s && s->isActiveAndEnabled()) s->Simulate(dt);
    iterating_ = false;
    if (holes_) {
        systems_.erase(std::remove(systems_.begin(), systems_.end(), nullptr), systems_.end());
        holes_ = false;
    }
    Draw(world);
}

void ParticleSystemManager::Draw(World& world) {
    // Reset before the early returns, so the count is 0 when nothing is drawn.
    drawn_ = 0;
    if (!renderer_) renderer_ = world.FindSystem<render::RenderSystem>();  // systems stay until the world goes
    render::RenderSystem* rs = renderer_;
    if (!rs || !rs->isGL()) return;
    render::Camera* camera = render::Camera::Main(world);
    if (!camera) return;
    Vec3 camRight = camera->transform().right(), camUp = camera->transform().up();
    Vec3 camForward = camera->transform().forward();

    for (ParticleSystem* s : systems_) {
        if (!s || !s->isActiveAndEnabled() || s->particleCount() == 0) continue;
        const bool local = s->simulationSpace == SimulationSpace::Local;
        const Mat4& toWorld = s->transform().localToWorldMatrix();
        positions_.clear();
        uvs_.clear();
        colors_.clear();
        indices_.clear();
        for (const Particle& p : s->particles()) {
            // Only the centre goes through the object's matrix; the object's scale therefore moves
            // local particles but doesn't resize their quads.
            Vec3 centre = local ? Vec3(toWorld * Vec4(p.position, 1.0f)) : p.position;
            float half = p.size * 0.5f;
            Vec3 right, up;
            if (s->renderMode == ParticleRenderMode::Billboard) {
                float a = glm::radians(p.rotation3D.z);
                // Turning about the view axis keeps the quad facing the camera.
                Quat spin = glm::angleAxis(a, -camForward);
                right = spin * camRight * half;
                up = spin * camUp * half;
            } else {
                Quat q = math::FromEuler(p.rotation3D);
                // Local decals turn with their object; for World systems rotation3D is already a
                // world rotation.
                if (local) q = s->transform().rotation() * q;
                right = q * Vec3(half, 0, 0);
                up = q * Vec3(0, half, 0);
            }
            // Index of this quad's first corner: the second particle starts at 4 and gets
            // triangles 4, 5, 6 and 4, 6, 7. The corner order must match the UVs below.
            auto base = static_cast<uint32_t>(positions_.size());
            positions_.insert(positions_.end(), {centre - right - up, centre + right - up, centre + right + up,
                                                 centre - right + up});
            uvs_.insert(uvs_.end(), {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)});
            colors_.insert(colors_.end(), 4, p.color);
            indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        if (!s->drawMesh) {
            s->drawMesh = std::make_shared<render::Mesh>("Particles " + s->gameObject().name());
            s->drawMesh->MarkDynamic();
        }
        int key = static_cast<int>(s->sprite);
        // One texture per sprite kind, made on first use and shared by the systems that show it.
        auto& sprite = sprites_[key];
        if (!sprite) sprite = MakeSprite(s->sprite);
        const char* shader = s->additive ? "UnlitAdditive" : "UnlitTransparent";
        // The material is kept between frames and replaced when additive was switched or its
        // shader is missing.
        if (!s->drawMaterial || s->drawMaterial->shader() == nullptr || s->drawMaterial->shader()->name() != shader) {
            s->drawMaterial = render::Material::Create(shader);
        }
        s->drawMaterial->SetTexture("_MainTex", sprite);
        render::Mesh& mesh = *s->drawMesh;
        mesh.Clear();
        mesh.SetVertices(positions_);
        mesh.SetUVs(uvs_);
        mesh.SetColors(colors_);
        mesh.SetTriangles(indices_);
        // The vertices are already in world space, so the matrix is the identity; passing the
        // object's matrix would transform local particles twice.
        rs->DrawMesh(s->drawMesh, Mat4(1.0f), s->drawMaterial, s->gameObject().layer());
        drawn_ += s->particleCount();
    }
}

}  // namespace engine::fx
