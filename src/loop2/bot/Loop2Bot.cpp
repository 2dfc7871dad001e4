/*
 * Plays the loop from Update: it presses due buttons first, then steers the player's unit. Nothing
 * happens until the start-up component has a context, which Hook fetches once. Button presses
 * share one timer, PressDue, whether the target is an advertisement's close control, the menu or
 * the end screen. Steering keeps a goal point between frames, replaces it when it is reached, too
 * old or out of reach, and sends a direction through the view's links.
 */
#include "loop2/bot/Loop2Bot.h"

#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/services/AdScreen.h"
#include "engine/ui/Button.h"
#include "loop2/config/GameModel.h"
#include "loop2/control/GameManager.h"
#include "loop2/control/PlayerController.h"
#include "loop2/control/PlayerLinks.h"
#include "loop2/core/ComponentPoolFactory.h"
#include "loop2/injection/Context.h"
#include "loop2/props/LevelView.h"
#include "loop2/states/GameStartBehaviour.h"
#include "loop2/ui/EndGameHud.h"
#include "loop2/ui/GameView.h"
#include "loop2/ui/MenuHud.h"
#include "loop2/units/UnitView.h"

using engine::Vec2;
using engine::Vec3;

// Tried on every Update until the context exists; afterwards the first test returns at once.
// GameManager must already be in the context when it is published.
void Loop2Bot::Hook() {
    if (_context || !start || !start->Context()) return;
    _context = start->Context();
    _gameManager = &_context->Get<Game::GameManager>();
}

// A changed pointer restarts the wait, and so does null. With a delay of 0.8, a screen first seen
// at 10.0 is due at 10.8. Unscaled time keeps the wait running when game time is slowed or
// stopped.
bool Loop2Bot::PressDue(const void* shown) {
    const double now = world().time().unscaledTime;
    if (shown != _shownScreen) {
        _shownScreen = shown;
        _shownSince = now;
    }
    if (!shown || now - _shownSince < pressDelay) return false;
    // Forgetting the screen makes the next call start a fresh wait, so a screen that stays open is
    // not pressed on every frame.
    _shownScreen = nullptr;  // one press per opening
    return true;
}

bool Loop2Bot::CloseAd() {
    const double now = world().time().unscaledTime;
    // The search through the world runs at most once a second while no ad screen is known; a
    // negative time means it has not run yet.
    if (!_adScreen && (_adScreenSearched < 0.0 || now - _adScreenSearched >= 1.0)) {
        _adScreenSearched = now;
        _adScreen = world().FindObjectOfType<engine::platform::AdScreen>(true);
    }
    engine::platform::AdScreen* ads = _adScreen.get();
    if (!ads || !ads->adVisible()) return false;
    engine::ui::Button* close = ads->closeButton();
    const bool closeable = close && close->gameObject().activeInHierarchy();
    // Passing null while the control is hidden keeps resetting the wait, so the delay counts from
    // the moment the control appears. PressDue is false for null, so close is valid here.
    if (PressDue(closeable ? close : nullptr)) close->onClick.Invoke();
    return true;
}

void Loop2Bot::AutoPress() {
    Loop2AutoStart mode = autoStart;
    if (mode == Loop2AutoStart::Off && autoplay) mode = Loop2AutoStart::Alternate;
    if (mode == Loop2AutoStart::Off || !view) return;
    if (CloseAd()) return;  // an advertisement covers every screen

    const void* shown = nullptr;
    if (view->MenuHud->IsShown()) shown = view->MenuHud.get();
    else if (view->EndGameHud->IsShown()) shown = view->EndGameHud.get();
    if (!PressDue(shown)) return;
    if (shown == view->EndGameHud.get()) {
        if (view->EndGameHud->BtnRestart) view->EndGameHud->BtnRestart->onClick.Invoke();
        return;
    }
    // Alternate hides on even counts and seeks on odd ones: press 0 hides, press 1 seeks.
    // End-screen presses return earlier and do not shift the order.
    const bool hide = mode == Loop2AutoStart::Hide || (mode == Loop2AutoStart::Alternate && _presses % 2 == 0);
    ++_presses;
    engine::Ref<engine::ui::Button> button = hide ? view->MenuHud->BtnHide : view->MenuHud->BtnSeek;
    if (button) button->onClick.Invoke();
}

// Tries ten random points within the level bounds, drops those with no walkable spot within 2
// units, and keeps the best score. A hider wants distance from the seeker less 0.3 of its own
// walk: 10 away for a walk of 5 scores 8.5 and beats 8 away for a walk of 1, at 7.7. A seeker
// takes a random value less a tenth of the distance, which favours near points without fixing the
// choice.
bool Loop2Bot::PickGoal(const Vec3& from, bool hiding, const Vec3& seeker) {
    auto& model = _context->Get<Game::Config::GameModel>();
    auto& nav = engine::nav::NavigationSystem::Of(world());
    const auto& b = model.LevelBounds;
    float best = -1e9f;
    bool found = false;
    for (int i = 0; i < 10; ++i) {
        Vec3 p(world().random().Range(b[0], b[2]), 0.0f, world().random().Range(b[1], b[3]));
        engine::nav::NavHit hit;
        if (!nav.SamplePosition(p, 2.0f, hit)) continue;
        float score = hiding ? glm::distance(hit.position, seeker) - 0.3f * glm::distance(hit.position, from)
                             : -glm::distance(hit.position, from) * 0.1f + world().random().value();
        if (score > best) {
            best = score;
            _goal = hit.position;
            found = true;
        }
    }
    _hasGoal = found;
    _goalTime = world().time().time;
    return found;
}

bool Loop2Bot::NearestFootstep(const Vec3& from, Vec3& mark) const {
    engine::Transform* marks = view->StepsEffectPool ? view->StepsEffectPool->Content() : nullptr;
    if (!marks) return false;
    float nearest = 1e9f;
    for (engine::Transform* child : marks->children()) {
        // Skips marks put back in the pool and children without particles, such as the pool's
        // storage object.
        if (!child->gameObject().activeSelf() || !child->gameObject().GetComponent<engine::fx::ParticleSystem>()) continue;
        const Vec3 p = child->position();
        const float d = glm::distance(Vec2(p.x, p.z), Vec2(from.x, from.z));
        if (d > 0.8f && d < nearest) {  // a mark already reached tells nothing more
            nearest = d;
            mark = p;
        }
    }
    return nearest < 1e9f;
}

// Clears old plans on a new player, refreshes the goal from what is in view, drops goals that no
// longer serve, then heads along the path. Each early return switches scripted input off, so the
// unit does not keep running on an old direction.
void Loop2Bot::Steer() {
    Game::Player::PlayerLinks& links = view->Links();
    Game::Player::PlayerController* player = _gameManager->Player();
    if (player != _steered) {  // a new match (or none): plan afresh
        _steered = player;
        _hasGoal = false;
        _holding = false;
    }
    if (!player || player->IsDied() || !_context->Has<Game::LevelView>() || view->EndGameHud->IsShown()) {
        links.SetScripted(false, {0.0f, 0.0f});
        return;
    }
    const auto& units = _context->Get<Game::LevelView>().Units;
    const Vec3 me = player->View().transform().position();
    const bool hiding = player->View().IsVictim();
    const Vec3 seeker = units.empty() || !units[0] ? Vec3(0.0f) : units[0]->transform().position();
    const double now = world().time().time;
    auto& nav = engine::nav::NavigationSystem::Of(world());

    if (!hiding) {
        // It knows what the screen shows: hiders drawn in plain view, else the footstep marks
        // of hiders that started walking (the hiders' bodies are hidden once the seek begins).
        float nearest = 10.0f;
        // Unit 0 is the seeker, so hiders start at 1. The starting value of 10 also acts as the
        // sight range.
        for (size_t i = 1; i < units.size(); ++i) {
            if (!units[i] || units[i]->IsDied() || !units[i]->IsVissible()) continue;
            const Vec3 p = units[i]->transform().position();
            const float d = glm::distance(p, me);
            engine::nav::NavHit wall;
            if (d < nearest && !nav.Raycast(me, p, wall)) {
                nearest = d;
                _goal = p;
                _hasGoal = true;
                _goalTime = now;
            }
        }
        if (nearest >= 10.0f && NearestFootstep(me, _goal)) {
            _hasGoal = true;
            _goalTime = now;
        }
    } else if (glm::distance(seeker, me) < 5.0f) {
        // The goal is kept for 0.6 seconds before being replaced, so the hider does not change
        // direction on every frame while the seeker is within 5 units.
        if (now - _goalTime > 0.6) _hasGoal = false;  // the seeker closes in: run elsewhere
    } else if (_holding) {
        links.SetScripted(false, {0.0f, 0.0f});  // standing still makes no sound
        return;
    }
    // Every half unit of movement restarts the clock; 1.5 seconds without it drops the goal.
    if (glm::distance(me, _lastPosition) > 0.5f) {
        _lastPosition = me;
        _progressTime = now;
    } else if (now - _progressTime > 1.5) {
        _hasGoal = false;  // stuck
        _progressTime = now;
    }
    if (_hasGoal && glm::distance(Vec2(me.x, me.z), Vec2(_goal.x, _goal.z)) < 0.6f) {
        _hasGoal = false;
        _holding = hiding;  // a hider stays at its spot until the seeker comes near
        if (_holding) {
            links.SetScripted(false, {0.0f, 0.0f});
            return;
        }
    }
    // A visible hider or a footstep renews the goal time each frame, so for a seeker this limit
    // ends roaming towards one point for too long.
    if (_hasGoal && now - _goalTime > 4.0) _hasGoal = false;
    _holding = false;
    if (!_hasGoal && !PickGoal(me, hiding, seeker)) {
        links.SetScripted(false, {0.0f, 0.0f});
        return;
    }
    Vec3 aim = _goal;
    if (nav.CalculatePath(me, _goal, _path) && _path.corners.size() >= 2) {
        // Corner 0 is the start of the path, so the unit aims at corner 1, or at corner 2 when the
        // first is closer than 0.2. Without a usable path it heads straight for the goal.
        aim = _path.corners[1];
        if (glm::distance(Vec2(aim.x, aim.z), Vec2(me.x, me.z)) < 0.2f && _path.corners.size() >= 3) aim = _path.corners[2];
    }
    Vec2 d(aim.x - me.x, aim.z - me.z);
    const float length = glm::length(d);
    // Guards the division below when the aim is right under the unit.
    if (length < 1e-3f) {
        links.SetScripted(false, {0.0f, 0.0f});
        return;
    }
    // The direction is scaled to a fixed length of 3.5 whatever the distance: an offset of (3, 4)
    // becomes (2.1, 2.8).
    links.SetScripted(true, d / length * 3.5f);
}

void Loop2Bot::Update() {
    Hook();
    if (!_context || !view) return;
    AutoPress();
    if (autoplay) Steer();
}
