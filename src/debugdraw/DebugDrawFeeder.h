#pragma once
// DebugDrawFeeder: the debug overlay's game side. Feeds the world's DebugDraw each frame while
// it is enabled and toggles it with F3. What it draws: the colliders (engine/physics), the
// navigation meshes and every agent's way ahead (engine/nav), the seeker's catch range and
// catch cone (the rule the catch test applies, so a near miss can be read off the picture),
// the line to what an AI seeker heard, and a label with the state over each character the
// player does not drive (the UiSystem draws labels), with the seconds left in a timed AI state.
//
// It runs in the Animation phase, after the navigation moved the agents, so lines stand where
// the characters are drawn. While the DebugDraw is disabled a frame costs one key test. It
// adds no scene objects and nothing to the world's state hash: a run looks the same with
// the overlay on or off.
//
// Game folders below it (characters, control) never include it; the app installs it.
//
//   DebugDrawFeeder::Install(world, /*enabled=*/options.debugDraw);   // F3 toggles it later
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"

namespace engine::render { class DebugDraw; }
class Seeker;

class DebugDrawFeeder : public engine::WorldSystem {
public:
    // What the last fed frame drew (zeros for a frame while disabled).
    struct FrameCounts {
        int colliders = 0;  // colliders drawn
        int navLines = 0;   // lines of the navigation meshes and the agents' ways
        int catchLines = 0; // lines of the seekers' catch range and cone
        int hearLines = 0;  // lines from AI seekers to what they heard
        int labels = 0;     // one per character the player does not drive
    };

    // Catch geometry and the line to a heard point.
    static inline const engine::Vec4 kCatchColor{1.0f, 0.25f, 0.2f, 1.0f};
    static inline const engine::Vec4 kHearColor{1.0f, 0.6f, 0.1f, 1.0f};
    // Labels: hiders' light, the seeker's warm.
    static inline const engine::Vec4 kHiderLabelColor{0.85f, 0.95f, 1.0f, 1.0f};
    static inline const engine::Vec4 kSeekerLabelColor{1.0f, 0.75f, 0.6f, 1.0f};
    // Labels stand this far (units) above the character's feet, over its head.
    static constexpr float kLabelHeight = 2.2f;

    explicit DebugDrawFeeder(engine::World& world);
    static DebugDrawFeeder& Of(engine::World& world) { return world.GetSystem<DebugDrawFeeder>(); }
    // Creates the feeder (and the DebugDraw) and sets whether the overlay starts on.
    static DebugDrawFeeder& Install(engine::World& world, bool enabled);

    const FrameCounts& lastFrame() const { return last_; }

    // Feeds one frame now (the Animation phase does it by itself).
    void Feed();

    void RunPhase(engine::FramePhase phase, engine::World& world) override;

private:
    void FeedCharacters(engine::render::DebugDraw& draw);
    void DrawCatchGeometry(engine::render::DebugDraw& draw, const Seeker& seeker);

    engine::World& world_;
    engine::render::DebugDraw& draw_;
    FrameCounts last_;
};
