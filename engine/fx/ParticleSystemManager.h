#pragma once
// ParticleSystemManager: simulates every active, enabled ParticleSystem in the Animation
// phase (game time; creation order) and, when the world's renderer draws with GL, builds one
// dynamic mesh per system facing the main camera and queues it for this frame's cameras.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/World.h"

namespace engine::render {
class RenderSystem;
class Texture;
}

namespace engine::fx {

class ParticleSystem;

class ParticleSystemManager : public engine::WorldSystem {
public:
    explicit ParticleSystemManager(World& world);
    ~ParticleSystemManager() override;
    static ParticleSystemManager& Of(World& world) { return world.GetSystem<ParticleSystemManager>(); }

    void RunPhase(FramePhase phase, World& world) override;
    void Register(ParticleSystem& system);
    void Unregister(ParticleSystem& system);
    int systemCount() const;
    // Particles alive in all systems.
    int particleCount() const;
    // Particles handed to the renderer in the last frame (0 on the null back end).
    int drawnParticles() const { return drawn_; }

private:
    void Draw(World& world);

    std::vector<ParticleSystem*> systems_;
    bool iterating_ = false;
    bool holes_ = false;
    int drawn_ = 0;
    render::RenderSystem* renderer_ = nullptr;  // found at the first frame that has one
    std::map<int, std::shared_ptr<render::Texture>> sprites_;
    // Scratch arrays reused every frame.
    std::vector<Vec3> positions_;
    std::vector<Vec2> uvs_;
    std::vector<Vec4> colors_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine::fx
