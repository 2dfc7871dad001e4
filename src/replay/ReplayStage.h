#pragma once
// ReplayStage: puts a recorded stretch of a finished match on the level, for the replay view.
// While it is on, game time is paused (so the match left behind the lose screen waits where
// it stood) and, every frame between the animation pass and the drawing, the real character
// objects take their recorded poses at the playback time; at the end of the frame they get
// their own poses back, so nothing that runs the match ever sees a replayed pose. It also
// aims the game camera from above over the player and the seeker, keeps the sight cone on
// the replayed seeker, draws the player's path as a fading trail and rings where the catch
// happened (Hide) or where the hiders that were not found stood (Seek). Leave restores the
// camera, the fog, the time scale, the animators, the cages and the sight cone as they were.
//
//   ReplayStage stage;
//   stage.Enter(flow, recorder.buffer(), recorder.endTime() - 5, recorder.endTime(), recorder.mode());
//   stage.SetTime(t);     // every frame, t in [start, end]
//   stage.Leave();
#include <memory>
#include <vector>

#include "core/GameMode.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/render/Color.h"

namespace engine { class SceneObject; }
namespace engine::render { class Mesh; }
class Character;
class GameFlow;
class ReplayBuffer;

class ReplayStage : public engine::WorldSystem {
public:
    // The owner calls Leave before it goes (it touches the world).
    ReplayStage() = default;
    ReplayStage(const ReplayStage&) = delete;
    ReplayStage& operator=(const ReplayStage&) = delete;

    // Half-width of the trail (units) and how long its tail reaches back (seconds).
    static constexpr float kTrailHalfWidth = 0.24f;
    static constexpr float kTrailSeconds = 4.0f;

    void Enter(GameFlow& flow, const ReplayBuffer& ring, float start, float end, GameMode mode);
    void SetTime(float t) { time_ = t; }
    void Leave();
    bool active() const { return world_ != nullptr; }

    void RunPhase(engine::FramePhase phase, engine::World& world) override;

private:
    struct Actor {
        engine::Ref<Character> character;
        int8_t id = 0;
        engine::Vec3 savedPosition{0.0f};
        engine::Quat savedRotation{1, 0, 0, 0};
        bool posed = false;
        // Animator and cage as they were at Enter.
        float animSpeed = 1.0f;
        bool animUnscaled = false;
        bool animMove = false, animWin = false;
        int animState = 0;
        bool cageShown = false;
        uint8_t shownState = 255;  // the state last shown in the replay
    };
    void Pose();
    void Unpose();
    void AimCamera();
    void BuildTrail();
    engine::SceneObject& Ring(const char* name, const engine::render::Color& color, float radius);

    engine::World* world_ = nullptr;
    engine::Ref<GameFlow> flow_;
    const ReplayBuffer* ring_ = nullptr;
    float start_ = 0.0f, end_ = 0.0f, time_ = 0.0f;
    GameMode mode_ = GameMode::Hide;
    std::vector<Actor> actors_;
    int8_t playerId_ = -1;
    float savedTimeScale_ = 1.0f;
    bool followWasEnabled_ = false;
    engine::Vec3 savedCameraPosition_{0.0f};
    engine::Quat savedCameraRotation_{1, 0, 0, 0};
    uint32_t savedCullingMask_ = 0;
    bool radarWasActive_ = false;
    bool revealWasEnabled_ = true;
    float savedFogStart_ = 0.0f, savedFogEnd_ = 0.0f;
    // Trail and rings, made at the first Enter and kept hidden between replays.
    engine::Ref<engine::SceneObject> trail_;
    std::shared_ptr<engine::render::Mesh> trailMesh_;
    std::vector<engine::Vec3> trailVertices_;
    std::vector<engine::render::Color> trailColors_;
    std::vector<uint32_t> trailIndices_;
    engine::Ref<engine::SceneObject> catchRing_;
    std::vector<engine::Ref<engine::SceneObject>> hiderRings_;
};
