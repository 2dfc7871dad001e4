#pragma once
// Loop2Bot: plays the second loop by itself. A component next to the loop scene; it hooks
// itself to the loop's root context once the start-up component has published it.
//
//   - Screens (autoStart other than Off): presses the menu's mode button and the end screen's
//     button after pressDelay seconds, as a player's tap would.
//   - Advertisements: an interstitial on the ad screen waits for a tap on its close control;
//     the bot taps it once the control appears (after pressDelay seconds), as a player would.
//   - Stick (autoplay): steers the player's unit through the stick links, knowing what a
//     player sees. Hiding, it runs to a point of the level far from the seeker and stands
//     still there (a hider that stands makes no sound) until the seeker comes near, then runs
//     elsewhere. Seeking, it chases the nearest hider drawn in plain view, else walks to the
//     nearest footstep mark, else roams the level.
//
//   auto& bot = object.AddComponent<Loop2Bot>();
//   bot.start = &startup;  bot.view = &gameView;
//   bot.autoplay = true;  bot.autoStart = Loop2AutoStart::Alternate;
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavigationSystem.h"
#include "loop2/bot/Loop2AutoStart.h"

namespace engine::platform {
class AdScreen;
}
namespace Injection {
class Context;
}
namespace Game {
class GameManager;
class GameStartBehaviour;
namespace Player {
class PlayerController;
}
namespace UI {
class GameView;
}
}  // namespace Game

class Loop2Bot : public engine::Component {
public:
    engine::Ref<Game::GameStartBehaviour> start;
    engine::Ref<Game::UI::GameView> view;
    bool autoplay = false;
    Loop2AutoStart autoStart = Loop2AutoStart::Off;
    float pressDelay = 0.8f;  // seconds a screen stays before the automatic press

    void Update() override;

private:
    void Hook();
    void AutoPress();
    // The close control of an open advertisement, when it is to be pressed; true while an
    // advertisement covers the screens.
    bool CloseAd();
    void Steer();
    bool PickGoal(const engine::Vec3& from, bool hiding, const engine::Vec3& seeker);
    // The nearest footstep mark on the level not yet reached, if any.
    bool NearestFootstep(const engine::Vec3& from, engine::Vec3& mark) const;
    // Waits pressDelay seconds of real time from the moment `shown` appears.
    bool PressDue(const void* shown);

    Injection::Context* _context = nullptr;
    Game::GameManager* _gameManager = nullptr;
    int _presses = 0;
    double _shownSince = 0.0;
    const void* _shownScreen = nullptr;
    engine::Ref<engine::platform::AdScreen> _adScreen;
    double _adScreenSearched = -1.0;
    const Game::Player::PlayerController* _steered = nullptr;
    engine::Vec3 _goal{0.0f};
    bool _hasGoal = false;
    bool _holding = false;  // a hider at its spot, standing still
    double _goalTime = 0.0;
    engine::Vec3 _lastPosition{0.0f};
    double _progressTime = 0.0;
    engine::nav::NavPath _path;
};
