#pragma once
// Loop2RunReporter: reports a run of the second loop through RunReport and counts its matches.
// A component next to the loop scene; it hooks itself to the loop's root context once the
// start-up component has published it.
//
// Events: "level_loaded" (level, template = the level scene's name, position) when the menu
// opens, "match_start" (mode, level), "caught" (hider = unit index), "released" (hider,
// rescuer), "coins" (value, unit, balance = the player's coins this match), "match_end" (mode,
// level, result "win"/"lose", caught, rescued, coins, seconds since the mode button) when the
// end screen opens, and "screen" (name) whenever the menu, the match display or the end screen
// opens.
//
//   auto& reporter = object.AddComponent<Loop2RunReporter>();
//   reporter.start = &startup;  reporter.view = &gameView;
//   reporter.onMatchEnd = [](const Loop2MatchResult& r) { ... };
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Injection {
class Context;
}
namespace Game {
class GameManager;
class GameStartBehaviour;
class UnitView;
namespace States {
class GameState;
}
namespace UI {
class GameView;
}
}  // namespace Game

struct Loop2MatchResult {
    std::string mode;  // "hide" or "seek"
    int level = 0;
    bool win = false;
    int caught = 0;
    int rescued = 0;
    int coins = 0;        // the player's coins this match
    double seconds = 0.0; // game time from the mode button to the end screen
};

class Loop2RunReporter : public engine::Component {
public:
    engine::Ref<Game::GameStartBehaviour> start;
    engine::Ref<Game::UI::GameView> view;
    // Called when a match's end screen opens.
    std::function<void(const Loop2MatchResult&)> onMatchEnd;

    // Matches whose end screen opened.
    int finished() const { return _finished; }

    void Update() override;
    void OnDestroy() override;

private:
    struct Watched {
        engine::Ref<engine::SceneObject> object;
        const char* name;
        bool shown;
    };
    void Hook();
    void OnStateChanged(Game::States::GameState& state);
    void OnKilled(Game::UnitView& unit);
    void OnRescued(Game::UnitView& unit);
    void OnCoins(Game::UnitView& unit, int32_t value);
    void FlushRescue(int rescuer);
    int IndexOf(const Game::UnitView& unit) const;
    void WatchScreens();

    Injection::Context* _context = nullptr;
    Game::GameManager* _gameManager = nullptr;
    std::vector<Watched> _screens;
    std::string _mode;
    int _level = 0;
    int _caught = 0, _rescued = 0, _coins = 0;
    double _matchStart = 0.0;
    int _pendingRescue = -1;
    bool _inMatch = false;
    int _finished = 0;
};
