/*
 * Turns game state into one stick reading a frame. Update clears the reading, handles
 * advertisement, start screen and replay taps, then runs the hider or seeker routine for a
 * character that is playing. Those routines choose targets at nextThink_ but steer on every frame
 * between, through GoTo and Push, which fill reading_. They share goal_, target_ and hasTarget_;
 * GoTo clears hasTarget_ when the character is stuck, which makes the routine choose again. Screen
 * taps are timed in unscaled time, decisions and steering in game time.
 */
#include "bot/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/CharacterManager.h"
#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "control/HiderPlayerController.h"
#include "control/SeekerAIController.h"
#include "control/SeekerPlayerControler.h"
#include "core/GameLayers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/services/AdScreen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "game/GameFlow.h"
#include "level/HidePositionManager.h"
#include "replay/ReplayView.h"
#include "ui/LoseView.h"
#include "ui/ShopView.h"
#include "ui/StartView.h"
#include "ui/TutorialView.h"

using engine::Vec3;

namespace {

// Height above a character's feet at which sight rays travel.
constexpr float kEyeHeight = 0.5f;
// Spacing of the candidate hiding spots sampled on the mesh, and their margin around the
// level's hiding points.
constexpr float kSpotSpacing = 2.0f;
constexpr float kSpotMargin = 5.0f;
// A corner of the path counts as reached this close (units).
constexpr float kCornerReached = 0.35f;
// The seeker's hearing range as the hider bot assumes it when there is no seeker to read.
constexpr float kDefaultHearDistance = 5.0f;
// Stuck: moved less than this (units) in kStuckSeconds while pushing the stick.
constexpr float kStuckDistance = 0.3f;
constexpr double kStuckSeconds = 1.0;

float FlatDistance(const Vec3& a, const Vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

Vec3 Flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }

// A draw of the standard normal distribution (Box-Muller).
float Gaussian(engine::Random& random) {
    // Keeps the logarithm finite when the draw is 0.
    const float u = std::max(random.value(), 1e-7f);
    return std::sqrt(-2.0f * std::log(u)) * std::cos(engine::math::kTwoPi * random.value());
}

// The part of the screen where a player sees the scene: the banner and the match display
// cover its bottom and top edges. Viewport units.
constexpr float kScreenMargin = 0.02f, kScreenBottom = 0.1f, kScreenTop = 0.95f;

}  // namespace

AutoplayBot& AttachAutoplayBot(GameFlow& flow) {
    if (auto* existing = flow.gameObject().GetComponent<AutoplayBot>()) return *existing;
    auto& bot = flow.gameObject().AddComponent<AutoplayBot>();
    bot.flow = flow;
    return bot;
}

bool AutoplayBot::SeekerSees(const Seeker& seeker, const Vec3& point, float range) const {
    if (range < 0.0f) range = settings.sightRange;
    const Vec3 eye = seeker.transform().position() + Vec3(0.0f, kEyeHeight, 0.0f);
    Vec3 d = Flat(point - seeker.transform().position());
    const float distance = glm::length(d);
    // Written as a negated comparison so that a distance that is not a number also counts as
    // unseen.
    if (!(distance < range)) return false;
    // Standing on the seeker counts as seen from any side; it also keeps the division below away
    // from zero.
    if (distance < 1e-4f) return true;
    d /= distance;
    const Vec3 forward = Flat(seeker.transform().forward());
    // Both vectors are flat, so height plays no part in the cone. With a half-angle of 60 degrees
    // the limit is a cosine of 0.5, a cone 120 degrees wide in total.
    if (glm::dot(d, glm::normalize(forward)) < std::cos(glm::radians(settings.sightHalfAngle))) return false;
    static const uint32_t walls =
        engine::physics::Layers::GetMask({LayerNames::Wall, LayerNames::Door});
    engine::physics::RaycastHit hit;
    // The ray stops at the point's distance, so a wall behind the point does not hide it.
    return !engine::physics::PhysicsWorld::Of(world()).Raycast(eye, d, hit, distance, walls);
}

bool AutoplayBot::OnScreen(const Vec3& point) const {
    if (!skill.screenOnly) return true;
    const GameFlow* f = flow.get();
    const engine::render::Camera* camera = f ? f->gameCamera.get() : nullptr;
    // Without a camera there is nothing to judge by, and the point counts as visible.
    if (!camera) return true;
    const Vec3 v = camera->WorldToViewportPoint(point + Vec3(0.0f, kEyeHeight, 0.0f));
    // A point behind the camera can still project into the viewport rectangle, hence the test on
    // z.
    return v.z > 0.0f && v.x >= kScreenMargin && v.x <= 1.0f - kScreenMargin && v.y >= kScreenBottom && v.y <= kScreenTop;
}

// The caller owns the timer and must call this on each decision, seen or not, because a single
// unseen call restarts the wait. With a reaction time of 0.3, something first seen at 10.0 is
// acted on at the first call from 10.3 on; a reaction time of 0 acts at once.
bool AutoplayBot::Reacts(bool seenNow, double& since) const {
    if (!seenNow) {
        since = -1.0;
        return false;
    }
    const double now = world().time().time;
    if (since < 0.0) since = now;
    return now - since >= skill.reactionTime;
}

bool AutoplayBot::Attentive() {
    const float dt = world().time().deltaTime;
    if (skill.steerNoiseDegrees > 0.0f) {
        // The thumb's error drifts (a mean-reverting random walk) instead of jittering.
        const float k = std::min(skill.steerNoiseRate * dt, 1.0f);
        // The pull back toward zero is a share k of the offset, and the square root of 2k scales
        // the kick to match, so for small k the spread settles near steerNoiseDegrees at any frame
        // rate. A rate of 2 at 60 frames a second gives k of about 0.033.
        steerOffset_ += -steerOffset_ * k + skill.steerNoiseDegrees * std::sqrt(2.0f * k) * Gaussian(noise_);
    }
    if (skill.lapsesPerSecond <= 0.0f) return true;
    const double now = world().time().time;
    if (now < lapseUntil_) return false;
    // Scaling by the frame time keeps the average number of lapses independent of the frame rate:
    // 0.1 per second at 60 frames a second is a chance of 1 in 600 each frame.
    if (noise_.value() < skill.lapsesPerSecond * dt) {
        lapseUntil_ = now + noise_.Range(skill.lapseMinSeconds, skill.lapseMaxSeconds);
        return false;
    }
    return true;
}

void AutoplayBot::Update() {
    const StickReading previous = reading_;
    // Cleared first, so that each early return below leaves the stick released; only a lapse puts
    // the previous reading back.
    reading_ = {};
    GameFlow* f = flow.get();
    // Unscaled, so the waits before taps go on while game time is slowed or stopped.
    const double now = world().time().unscaledTime;
    if (CloseAd(now)) return;  // nothing else can be touched while an advertisement covers the screen
    if (f) {
        PickRole(*f, now);
        WatchReplay(*f, now);
    }
    Character* me = f ? f->playerCharacter() : nullptr;
    if (!me) {
        goal_ = Goal::None;
        return;
    }
    if (character_.get() != me) {
        // A new match's character: forget everything about the previous one.
        character_ = me;
        goal_ = Goal::None;
        hasTarget_ = false;
        chased_.Reset();
        path_.corners.clear();
        // The old time forces a new path plan, and a nextThink_ of zero lets the first decision
        // come at once.
        pathTime_ = -1e9;
        nextThink_ = 0.0;
        // The cap at 1 keeps the range in order if minAttention is set higher. PlaySeeker divides
        // by the result, so minAttention has to stay above zero.
        attention_ = world().random().Range(std::min(settings.minAttention, 1.0f), 1.0f);
        // One draw from the world's generator seeds the bot's own; the steering drift and the
        // lapses then take nothing more from the world's sequence.
        if (skill.skill == BotSkill::Casual) noise_.SetSeed(world().random().NextU64());
        steerOffset_ = 0.0f;
        lapseUntil_ = -1.0;
        seekerSeen_ = false;
        dangerSince_ = targetSince_ = -1.0;
    }
    AttachToController(*me);
    if (!me->isPlaying) {
        goal_ = Goal::None;
        return;
    }
    // The pointer is kept only to notice a change of level and is never followed, so it may
    // outlive the object.
    if (HidePositionManager* points = HidePositionManager::current.get(); points != spotsLevel_) {
        spotsLevel_ = points;
        BuildSpots();
    }
    if (!Attentive()) {
        reading_ = previous;
        return;
    }
    if (auto* hider = dynamic_cast<Hider*>(me)) PlayHider(*hider);
    else if (auto* seeker = dynamic_cast<Seeker*>(me)) PlaySeeker(*seeker);
    // The bot's first push on the stick is the player's first touch: it closes the tutorial.
    if (reading_.touched)
        if (TutorialView* tutorial = f->tutorialView.get(); tutorial && tutorial->isOpen()) tutorial->Close();
}

// At most one tap is due at a time: the lose screen's button until it has been used once, or the
// back button once an open replay has finished. Both share one timer. While the replay is running
// no tap is due and the timer is cleared, so the wait before going back counts from the replay's
// end.
void AutoplayBot::WatchReplay(GameFlow& f, double now) {
    ReplayView* replay = f.replayView.get();
    LoseView* lose = f.loseView.get();
    engine::ui::Button* tap = nullptr;
    if (replay && replay->isOpen()) {
        if (replay->finished()) tap = replay->buttonBack.get();
    } else if (!replayWatched_ && lose && lose->isOpen() && lose->buttonSeeHow &&
               lose->buttonSeeHow->gameObject().activeInHierarchy()) {
        tap = lose->buttonSeeHow.get();
    }
    if (!tap) {
        replayStepSeenAt_ = -1.0;
        return;
    }
    if (replayStepSeenAt_ < 0.0) replayStepSeenAt_ = now;
    if (now - replayStepSeenAt_ < settings.replayTapDelay) return;
    replayStepSeenAt_ = -1.0;
    if (tap == lose->buttonSeeHow.get()) replayWatched_ = true;
    tap->onClick.Invoke();
}

bool AutoplayBot::CloseAd(double now) {
    // Searching all objects is costly, so while no ad screen is known the search runs at most once
    // a second.
    if (!adScreen_ && now >= nextAdScreenSearch_) {
        adScreen_ = world().FindObjectOfType<engine::platform::AdScreen>(true);
        nextAdScreenSearch_ = now + 1.0;
    }
    engine::platform::AdScreen* screen = adScreen_.get();
    engine::ui::Button* close = screen ? screen->closeButton() : nullptr;
    if (!screen || !screen->adVisible()) {
        closeSeenAt_ = -1.0;
        return false;
    }
    // The advertisement is up but cannot be closed yet: returning true still holds back the rest
    // of Update, and the delay starts only once the control shows.
    if (!close || !close->gameObject().activeInHierarchy()) {
        closeSeenAt_ = -1.0;
        return true;
    }
    if (closeSeenAt_ < 0.0) closeSeenAt_ = now;
    if (now - closeSeenAt_ >= settings.adCloseDelay) {
        // Restarting the wait before the tap means that a control which stays visible is tapped
        // again only after another full delay, not on each frame.
        closeSeenAt_ = -1.0;
        close->onClick.Invoke();
    }
    return true;
}

void AutoplayBot::PickRole(GameFlow& f, double now) {
    StartView* start = f.startView.get();
    // Anything that makes this false, such as opening the shop, restarts the wait from zero.
    const bool choosing = !f.autoStartMode && start && start->isOpen() && !f.isPlaying && !f.isLevelChanging() &&
                          !(f.shopView && f.shopView->isOpen());
    if (!choosing) {
        startSeenAt_ = -1.0;
        return;
    }
    if (startSeenAt_ < 0.0) startSeenAt_ = now;
    if (now - startSeenAt_ < settings.roleChoiceDelay) return;
    startSeenAt_ = -1.0;
    engine::ui::Button* button = (nextRoleSeek_ ? start->buttonSeek : start->buttonHide).get();
    // The turn passes even if the button is missing, so Hide and Seek keep alternating.
    nextRoleSeek_ = !nextRoleSeek_;
    if (button) button->onClick.Invoke();
}

// Runs every frame, so a controller added later, or one whose stick source was replaced, is taken
// over on the next frame; the comparison avoids needless writes.
void AutoplayBot::AttachToController(Character& me) {
    engine::SceneObject& o = me.gameObject();
    if (auto* c = o.GetComponent<HiderPlayerController>(); c && c->stickSource.get() != this) c->stickSource = this;
    if (auto* c = o.GetComponent<SeekerPlayerControler>(); c && c->stickSource.get() != this) c->stickSource = this;
}

// Samples a grid over the box around the hiding points, widened by the margin on x and z. Points
// spanning 20 by 10 units give a box of 30 by 20, and so 16 by 11 candidates at a spacing of 2.
// Without hiding points the lists stay empty: PickSpot then returns the hider's own position and
// the seeker does not sweep.
void AutoplayBot::BuildSpots() {
    spots_.clear();
    hidingPoints_.clear();
    visited_.clear();
    HidePositionManager* points = HidePositionManager::current.get();
    if (!points || points->positions.empty()) return;
    hidingPoints_ = points->positions;
    // Runs parallel to hidingPoints_: the same index means the same point.
    visited_.assign(hidingPoints_.size(), 0);
    Vec3 lo = hidingPoints_[0], hi = hidingPoints_[0];
    for (const Vec3& p : hidingPoints_) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    lo -= Vec3(kSpotMargin, 0.0f, kSpotMargin);
    hi += Vec3(kSpotMargin, 0.0f, kSpotMargin);
    auto& navigation = engine::nav::NavigationSystem::Of(world());
    for (float x = lo.x; x <= hi.x; x += kSpotSpacing)
        for (float z = lo.z; z <= hi.z; z += kSpotSpacing) {
            engine::nav::NavHit hit;
            const Vec3 p{x, lo.y, z};
            // Only points that lie on the mesh themselves (not inside a wall or off the floor).
            if (navigation.SamplePosition(p, 1.0f, hit) && FlatDistance(hit.position, p) < 0.5f)
                spots_.push_back(hit.position);
        }
}

// Scores each spot by its distance to the seeker or to the seeker's goal, whichever counts as
// less, minus a quarter of the run and 3 for each hiding point within 2 units. A spot 10 from the
// seeker, 9 from its goal, 8 away and beside one hiding point scores min(10, 10.8) - 2 - 3 = 5. If
// no spot passes the direction test, the result is the hider's own position.
Vec3 AutoplayBot::PickSpot(const Vec3& me, const Vec3& seeker, const Vec3& seekerGoal, bool fleeing) const {
    Vec3 best = me;
    float bestScore = -std::numeric_limits<float>::infinity();
    const Vec3 toSeeker = Flat(seeker - me);
    const float seekerDistance = glm::length(toSeeker);
    for (const Vec3& spot : spots_) {
        // The limit below is a cosine: when fleeing, 0 rules out every spot in the half-plane
        // toward the seeker; otherwise 0.5 rules out only those within 60 degrees of its
        // direction.
        const Vec3 way = Flat(spot - me);
        const float length = glm::length(way);
        // Never run toward the seeker when it is near.
        if (seekerDistance > 1e-3f && length > 1e-3f && seekerDistance < 12.0f &&
            glm::dot(way / length, toSeeker / seekerDistance) > (fleeing ? 0.0f : 0.5f))
            continue;
        float score = std::min(FlatDistance(spot, seeker), FlatDistance(spot, seekerGoal) * 1.2f);
        score -= 0.25f * length;  // short runs are quieter and safer
        // The seeker walks to the hiding points: standing on one is asking to be found.
        for (const Vec3& p : hidingPoints_)
            if (FlatDistance(p, spot) < 2.0f) score -= 3.0f;
        if (score > bestScore) {
            bestScore = score;
            best = spot;
        }
    }
    return best;
}

void AutoplayBot::Push(const Vec3& direction, float magnitude) {
    const Vec3 d = Flat(direction);
    const float length = glm::length(d);
    // Without a usable direction the reading is left as it is, which in Update's flow means
    // released.
    if (length < 1e-5f) return;
    const float a = glm::radians(steerOffset_), c = std::cos(a), s = std::sin(a);
    const float x = d.x / length, z = d.z / length;
    // Turns the heading by the thumb's error without changing its length; a positive offset turns
    // from +z toward +x. Heading along +z with an offset of 10 degrees gives about (0.17, 0.98)
    // times the magnitude. World x and z serve directly as the stick's axes, with no camera
    // rotation.
    reading_ = {true, (x * c + z * s) * magnitude, (z * c - x * s) * magnitude};
}

bool AutoplayBot::GoTo(const Vec3& from, const Vec3& goal, float arriveRadius, bool slowDown) {
    const float remaining = FlatDistance(from, goal);
    if (remaining <= arriveRadius) {
        reading_ = {};
        return false;
    }
    const double now = world().time().time;
    // A plan is reused until it is older than replanInterval or the goal has moved more than half
    // a unit from the one it was made for, so a chased hider does not cost a plan every frame.
    if (path_.corners.empty() || now - pathTime_ > settings.replanInterval || FlatDistance(goal, pathGoal_) > 0.5f) {
        auto& navigation = engine::nav::NavigationSystem::Of(world());
        // With no usable path it heads straight for the goal. Either way there are at least two
        // corners, which makes the starting index of 1 valid.
        if (!navigation.CalculatePath(from, goal, path_) || path_.corners.size() < 2) path_.corners = {from, goal};
        pathGoal_ = goal;
        pathTime_ = now;
        corner_ = 1;
    }
    while (corner_ + 1 < path_.corners.size() && FlatDistance(from, path_.corners[corner_]) < kCornerReached) ++corner_;
    Vec3 aim = path_.corners[std::min(corner_, path_.corners.size() - 1)];
    // The goal may have drifted a little since the plan was made, so the planned end point could
    // be slightly off.
    if (corner_ + 1 >= path_.corners.size()) aim = goal;  // the last leg aims at the goal itself
    constexpr float kFull = engine::ui::Joystick::kFullDeflection;
    // Eases off near the goal: 0.3 units left ask for 0.45, and from 0.2 inward the floor of 0.3
    // keeps the character moving.
    const float magnitude = slowDown ? std::clamp(remaining * 1.5f, 0.3f, kFull) : kFull;
    Push(aim - from, magnitude);

    // Stuck against something the mesh does not know about: plan afresh.
    if (FlatDistance(from, stuckFrom_) > kStuckDistance) {
        // The reference point moves only after a real displacement, so jittering on one spot still
        // counts as stuck.
        stuckFrom_ = from;
        stuckSince_ = now;
    } else if (now - stuckSince_ > kStuckSeconds) {
        stuckSince_ = now;
        // Makes the next call plan again. Dropping the target as well lets the hider choose
        // another spot and the seeker give up the point; a chase does not use hasTarget_ and only
        // gets the new path.
        pathTime_ = -1e9;
        hasTarget_ = false;
    }
    return true;
}

void AutoplayBot::PlayHider(Hider& me) {
    if (me.state == Hider::State::Caught) {
        goal_ = Goal::None;
        return;
    }
    CharacterManager* roster = flow->characterManager.get();
    Seeker* seeker = roster ? roster->seeker.get() : nullptr;
    const Vec3 at = me.transform().position();
    const double now = world().time().time;

    if (now >= nextThink_) {
        nextThink_ = now + settings.thinkInterval;
        // Where the seeker is as far as the player knows: on the screen, or where it was last
        // seen there; far away before it was ever seen.
        Vec3 seekerAt = at + Vec3(1e3f, 0.0f, 0.0f);
        const bool seekerVisible = seeker && OnScreen(seeker->transform().position());
        if (seekerVisible) {
            seekerSeenAt_ = seeker->transform().position();
            seekerSeen_ = true;
        }
        if (seekerSeen_) seekerAt = seekerSeenAt_;
        // Unless the seeker's controller may be read below, its goal is taken to be its last known
        // position.
        Vec3 seekerGoal = seekerAt;
        bool heardMe = false;
        // Reading the seeker's destination and what it heard is knowledge a screen does not give,
        // so the screen-only profile goes without.
        if (seeker && !skill.screenOnly) {
            if (auto* ai = seeker->gameObject().GetComponent<SeekerAIController>()) {
                if (auto* agent = ai->navMeshAgent.get(); agent && seeker->state == Seeker::State::Seek)
                    seekerGoal = agent->destination();
                // Heard means that the seeker is listening to this hider right now, or is already
                // walking to a sound with its destination within 4 units of here.
                heardMe = (seeker->state == Seeker::State::Hear && ai->hearTarget.get() == &me) ||
                          (seeker->state == Seeker::State::Seek && ai->isSeekingHearTarget &&
                           FlatDistance(seekerGoal, at) < 4.0f);
            }
        }
        const bool active = seeker && seeker->isPlaying;
        const float d = FlatDistance(at, seekerAt);
        const float hearing = seeker ? seeker->hearDistance : kDefaultHearDistance;
        const bool seen = active && seekerVisible && d < settings.dangerDistance && SeekerSees(*seeker, at);
        // Neither facing nor walls matter at this range, unlike for seen.
        const bool panic = active && seekerVisible && d < settings.panicDistance;

        // On starting to flee, a spot is chosen; later it is replaced only if lost, older than 2
        // seconds, or with the seeker within 60 percent of spotSafeDistance of it (3.6 units by
        // default). Choosing anew at each decision could make the hider waver between spots.
        if (Reacts(heardMe || seen || panic, dangerSince_)) {
            if (goal_ != Goal::Flee || !hasTarget_ || FlatDistance(target_, seekerAt) < settings.spotSafeDistance * 0.6f ||
                now - targetChosenAt_ > 2.0) {
                target_ = PickSpot(at, seekerAt, seekerGoal, true);
                hasTarget_ = true;
                targetChosenAt_ = now;
            }
            goal_ = Goal::Flee;
        } else if (goal_ == Goal::Flee && hasTarget_ && FlatDistance(at, target_) > 0.8f) {
            // Keep running until the spot is reached.
        } else {
            // A caged hider is worth a run while the seeker is far from it and from us.
            Hider* cage = nullptr;
            float cageDistance = std::numeric_limits<float>::infinity();
            // While the seeker has the hider in sight no rescue is considered, even before the
            // reaction time has passed.
            if (roster && !seen)
                for (const auto& ref : *roster->hiders) {
                    Hider* h = ref.get();
                    if (!h || h == &me || h->state != Hider::State::Caught || !h->canBeRescued) continue;
                    const Vec3 p = h->transform().position();
                    if (!OnScreen(p)) continue;
                    // With the defaults, the seeker must be at least 7 units from both the cage
                    // and this hider, its goal at least 4.2 from the cage, and the cage outside
                    // its sight.
                    if (FlatDistance(p, seekerAt) < settings.rescueSafeDistance ||
                        FlatDistance(p, seekerGoal) < settings.rescueSafeDistance * 0.6f ||
                        d < settings.rescueSafeDistance || (active && seekerVisible && SeekerSees(*seeker, p)))
                        continue;
                    if (const float dc = FlatDistance(p, at); dc < cageDistance) {
                        cageDistance = dc;
                        cage = h;
                    }
                }
            if (cage) {
                goal_ = Goal::Rescue;
                target_ = cage->transform().position();
                hasTarget_ = true;
            } else {
                // A spot is also given up when the goal was something other than hiding, so the
                // end of a flight or rescue leads to a new choice. With the defaults the limits
                // are 6 units from the seeker and 4.2 from where it walks.
                const bool spotUnsafe = !hasTarget_ || goal_ != Goal::Hide ||
                                        FlatDistance(target_, seekerAt) < settings.spotSafeDistance ||
                                        FlatDistance(target_, seekerGoal) < settings.spotSafeDistance * 0.7f;
                // Moving within earshot gives the hider away: then it keeps still instead.
                if (spotUnsafe && (d > hearing + 0.5f || !hasTarget_)) {
                    target_ = PickSpot(at, seekerAt, seekerGoal, false);
                    hasTarget_ = true;
                    targetChosenAt_ = now;
                }
                goal_ = Goal::Hide;
            }
        }
    }

    // After GoTo has dropped the target, the stick stays released until the next decision.
    if (!hasTarget_) return;
    switch (goal_) {
        case Goal::Hide: GoTo(at, target_, 0.6f, false); break;
        case Goal::Flee: GoTo(at, target_, 0.8f, false); break;
        // The tiny radius and the slowing bring the hider practically onto the caged one's
        // position instead of stopping beside it.
        case Goal::Rescue: GoTo(at, target_, 0.02f, true); break;
        default: break;
    }
}

void AutoplayBot::PlaySeeker(Seeker& me) {
    const Vec3 at = me.transform().position();
    const double now = world().time().time;
    CharacterManager* roster = flow->characterManager.get();

    if (now >= nextThink_ && roster) {
        // Low attention costs both time and range: at 0.5 the default interval of 0.15 becomes 0.3
        // seconds and a sight of 8 units becomes 4.
        nextThink_ = now + settings.thinkInterval / attention_;
        Hider* best = nullptr;
        float bestDistance = std::numeric_limits<float>::infinity();
        for (const auto& ref : *roster->hiders) {
            Hider* h = ref.get();
            if (!h || h->state == Hider::State::Caught) continue;
            const Vec3 p = h->transform().position();
            if (!SeekerSees(me, p, settings.sightRange * attention_) || !OnScreen(p)) continue;
            if (const float d = FlatDistance(p, at); d < bestDistance) {
                bestDistance = d;
                best = h;
            }
        }
        // Reacts returns true only when it is passed true, so best is not null inside. A nearer
        // hider in sight replaces the one being chased.
        if (Reacts(best != nullptr, targetSince_)) {
            chased_ = best;
            lastSeen_ = best->transform().position();
            lastSeenAt_ = now;
        }
    }

    Hider* chased = chased_.get();
    if (chased && chased->state == Hider::State::Caught) chased = nullptr;
    if (chased && now - lastSeenAt_ < settings.chaseMemory) {
        goal_ = Goal::Chase;
        // While it is in sight the bot runs at the hider itself, otherwise to where it vanished.
        const bool inSight = now - lastSeenAt_ < settings.thinkInterval / attention_ * 1.5;
        const Vec3 goal = inSight ? chased->transform().position() : lastSeen_;
        // Arriving where the hider vanished ends the chase at once, without waiting for
        // chaseMemory to run out.
        if (!GoTo(at, goal, 0.3f, false)) chased_.Reset();
        return;
    }
    chased_.Reset();

    if (hidingPoints_.empty()) {
        goal_ = Goal::None;
        return;
    }
    // A chase leaves goal_ at Chase, so the sweep afterwards starts with a fresh choice from
    // wherever the seeker ended up.
    if (goal_ != Goal::Sweep || !hasTarget_) {
        // The nearest point not yet visited in this round; a new round once all are.
        if (std::all_of(visited_.begin(), visited_.end(), [](uint8_t v) { return v != 0; }))
            std::fill(visited_.begin(), visited_.end(), 0);
        // After the reset above at least one point is unvisited, so the nearest search finds one
        // and the open list below is never empty.
        size_t pick = 0;
        float nearest = std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < hidingPoints_.size(); ++i)
            if (!visited_[i] && FlatDistance(hidingPoints_[i], at) < nearest) {
                nearest = FlatDistance(hidingPoints_[i], at);
                pick = i;
            }
        // An inattentive player does not plan its round: any point not yet visited.
        if (world().random().value() > attention_) {
            std::vector<size_t> open;
            for (size_t i = 0; i < hidingPoints_.size(); ++i)
                if (!visited_[i]) open.push_back(i);
            pick = open[static_cast<size_t>(world().random().Range(0, static_cast<int>(open.size())))];
        }
        target_ = hidingPoints_[pick];
        hasTarget_ = true;
        goal_ = Goal::Sweep;
    }
    // Reached, or stuck on the way (GoTo drops the target): either way the point is done.
    if (!GoTo(at, target_, 1.0f, false) || !hasTarget_) {
        // Only the position was kept, so the point is found again by comparing positions; points
        // that coincide are all marked together.
        for (size_t i = 0; i < hidingPoints_.size(); ++i)
            if (FlatDistance(hidingPoints_[i], target_) < 1e-3f) visited_[i] = 1;
        // The next frame without a chase picks another point.
        hasTarget_ = false;
    }
}
