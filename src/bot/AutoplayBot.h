#pragma once
// AutoplayBot: plays the player's role by itself. It is a stick source (control/StickSource.h):
// every frame it decides where the player's character should go and reports the stick
// deflection a thumb would give for that direction; the player controllers turn it into
// motion exactly as they do for the on-screen joystick (dead zone, cap, ramp, top speeds).
// It never moves a character itself. Paths come from the level's navigation mesh, sight from
// ray casts against walls and doors.
//
// As a hider (Hide mode) it runs to a spot far from the seeker and stands still there
// (standing hiders are not heard); it runs away when the seeker hears it or comes close
// with the hider in its sight; when the seeker is far from a caged hider it goes and frees
// it. As the seeker (Seek mode) it sweeps the hiding points, nearest unvisited first, and
// chases the nearest free hider it can see (in front within sightRange and sightHalfAngle,
// no wall or door between), going on to where it last saw one for a moment after losing it.
//
// It attaches itself to the player's controller of each new match (it checks every frame,
// so replays and next levels need nothing more). One bot per GameFlow.
//
// How sharp it plays is its `skill` (bot/BotSkill.h): the expert profile above; the casual one
// reacts late, steers loosely, has lapses and knows only what the screen shows.
//
// Around the matches it taps as a player would: an advertisement's close control once it
// shows (after adCloseDelay), and, when the run sets no autoStartMode, Hide and Seek in turn
// on each start screen (after roleChoiceDelay). On its first loss of the run it taps the lose
// screen's "SEE HOW", watches the replay to its end and taps its back button (each after
// replayTapDelay), so headless runs show the replay too.
//
// What it does not: choose after a match (the match runner picks the next level or the
// replay), cheat on sight as the seeker (hiders out of its sight are unknown to it beyond the
// moment it lost them).
//
//   GameFlow* flow = BuildGameScene(world, {.contentDir = content, .autoStartMode = GameMode::Seek});
//   AutoplayBot& bot = AttachAutoplayBot(*flow);
//   bot.settings.sightRange = 8.0f;          // tune before or during play
//   world.Tick(1.0f / 60.0f);                // the bot plays on every frame
#include <cstdint>
#include <vector>

#include "bot/BotSkill.h"
#include "control/StickSource.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavigationSystem.h"

namespace engine::platform { class AdScreen; }
class Character;
class GameFlow;
class Hider;
class Seeker;

struct AutoplayBotSettings {
    // The seeker's sight: range in units and half-angle of the cone in degrees (the drawn
    // sight cone's values).
    float sightRange = 8.0f;
    float sightHalfAngle = 60.0f;
    // Hider: the seeker nearer than this (units) with the hider in its sight means run.
    float dangerDistance = 5.0f;
    // Hider: the seeker nearer than this means run whatever it faces.
    float panicDistance = 2.6f;
    // Hider: a caged hider is freed only while the seeker is at least this far from both.
    float rescueSafeDistance = 7.0f;
    // Hider: a hiding spot must be at least this far from the seeker and from where it walks.
    float spotSafeDistance = 6.0f;
    // Seconds between path plans toward a goal that has not moved.
    float replanInterval = 0.4f;
    // Seeker: seconds it keeps going to where it last saw a hider.
    float chaseMemory = 1.5f;
    // Seconds between decisions (a player does not re-think every frame).
    float thinkInterval = 0.15f;
    // Seeker: a player is not equally sharp in every match. Each match draws an attention in
    // [minAttention, 1] that shortens how far it notices hiders, slows its decisions and makes
    // it sweep the hiding points in a less planned order.
    float minAttention = 0.3f;
    // Seconds of real time before it taps an advertisement's close control once it shows.
    float adCloseDelay = 0.6f;
    // Seconds the start screen shows before it picks a role (when the run picks none).
    float roleChoiceDelay = 1.2f;
    // Seconds of real time before it taps "SEE HOW", and before it leaves the ended replay.
    float replayTapDelay = 0.8f;
};

class AutoplayBot : public StickSource {
public:
    enum class Goal : uint8_t { None, Hide, Flee, Rescue, Sweep, Chase };

    engine::Ref<GameFlow> flow;
    AutoplayBotSettings settings;
    BotSkillProfile skill;

    StickReading ReadStick() const override { return reading_; }
    // What it is doing this frame.
    Goal goal() const { return goal_; }

    // Whether `seeker` sees `point`: in front within sightRange and sightHalfAngle, no "Wall"
    // or "Door" between (a ray at body height).
    // range < 0: settings.sightRange.
    bool SeekerSees(const Seeker& seeker, const engine::Vec3& point, float range = -1.0f) const;

    void Update() override;

private:
    // The casual profile's imperfections, run once a frame: false during a lapse (the stick
    // stays as it was and nothing else happens this frame).
    bool Attentive();
    // Whether the player sees `point` on the screen (always true for the expert profile).
    bool OnScreen(const engine::Vec3& point) const;
    // Whether a danger or a target seen now has been seen long enough to act on: `since`
    // holds when it was first seen (negative: not seen).
    bool Reacts(bool seenNow, double& since) const;
    // True while an advertisement covers the screen (its close control is tapped when shown).
    bool CloseAd(double now);
    void PickRole(GameFlow& f, double now);
    // The first loss's replay: open it, watch it to the end, go back to the lose screen.
    void WatchReplay(GameFlow& f, double now);
    void AttachToController(Character& me);
    void PlayHider(Hider& me);
    void PlaySeeker(Seeker& me);
    // Sets the stick toward goal along a path; false once within arriveRadius (stick released).
    bool GoTo(const engine::Vec3& from, const engine::Vec3& goal, float arriveRadius, bool slowDown);
    void Push(const engine::Vec3& direction, float magnitude);
    void BuildSpots();
    engine::Vec3 PickSpot(const engine::Vec3& me, const engine::Vec3& seeker, const engine::Vec3& seekerGoal,
                          bool fleeing) const;

    engine::Ref<engine::platform::AdScreen> adScreen_;
    double nextAdScreenSearch_ = 0.0;  // a scene without an ad screen is searched once a second
    double closeSeenAt_ = -1.0;
    double startSeenAt_ = -1.0;
    bool nextRoleSeek_ = false;  // roles alternate, Hide first
    bool replayWatched_ = false;
    double replayStepSeenAt_ = -1.0;  // when the replay's next tap became due
    StickReading reading_;
    Goal goal_ = Goal::None;
    engine::Ref<Character> character_;  // the player's character the bot drives now
    // Candidate spots on the mesh (hider) and the hiding points (seeker), per level.
    std::vector<engine::Vec3> spots_;
    std::vector<engine::Vec3> hidingPoints_;
    std::vector<uint8_t> visited_;
    const void* spotsLevel_ = nullptr;
    engine::Vec3 target_{0.0f};
    bool hasTarget_ = false;
    double targetChosenAt_ = -1e9;
    double nextThink_ = 0.0;
    float attention_ = 1.0f;  // this match's (seeker role)
    // Path toward pathGoal_, planned at pathTime_; corner index followed.
    engine::nav::NavPath path_;
    engine::Vec3 pathGoal_{0.0f};
    double pathTime_ = -1e9;
    size_t corner_ = 0;
    // Chase memory (seeker).
    engine::Ref<Hider> chased_;
    engine::Vec3 lastSeen_{0.0f};
    double lastSeenAt_ = -1e9;
    // Stuck check: where it stood a moment ago while pushing the stick.
    engine::Vec3 stuckFrom_{0.0f};
    double stuckSince_ = 0.0;
    // Casual profile: its own random draws (the game's stay as they are), the stick's
    // wander in degrees, the end of the current lapse, what it last saw of the seeker, and
    // since when a danger or a target has been in sight.
    engine::Random noise_;
    float steerOffset_ = 0.0f;
    double lapseUntil_ = -1.0;
    StickReading held_;
    engine::Vec3 seekerSeenAt_{0.0f};
    bool seekerSeen_ = false;
    double dangerSince_ = -1.0;
    double targetSince_ = -1.0;
};

// Adds one AutoplayBot to the flow's object (or returns the one already there); from then on
// the bot drives the player's character of every match the flow starts.
AutoplayBot& AttachAutoplayBot(GameFlow& flow);
