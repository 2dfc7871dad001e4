/*
 * Translates a running game into RunReport events and a result per match. Update retries Hook
 * until the start-up component has a context; from then on state changes and game manager events
 * drive the match counters, while the screens are polled. A play state opens a match by resetting
 * the counters, and the end screen appearing closes it. A rescue is held in _pendingRescue until
 * the coin event that follows tells who did it.
 */
#include "loop2/report/Loop2RunReporter.h"

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "loop2/config/GameModel.h"
#include "loop2/control/GameManager.h"
#include "loop2/control/PlayerController.h"
#include "loop2/injection/Context.h"
#include "loop2/props/LevelView.h"
#include "loop2/states/GameMenuState.h"
#include "loop2/states/GamePlayHideState.h"
#include "loop2/states/GamePlaySeekState.h"
#include "loop2/states/GameStartBehaviour.h"
#include "loop2/states/GameStateManager.h"
#include "loop2/states/SceneLoader.h"
#include "loop2/ui/EndGameHud.h"
#include "loop2/ui/GameHud.h"
#include "loop2/ui/GameView.h"
#include "loop2/ui/MenuHud.h"
#include "loop2/units/UnitView.h"
#include "report/RunReport.h"

using Game::States::GameState;

void Loop2RunReporter::Hook() {
    // Once _context is set this returns at once, so the repeated calls from Update subscribe a
    // single time.
    if (_context || !start || !start->Context()) return;
    _context = start->Context();
    _context->Get<Game::States::GameStateManager>().CHANGE_STATE +=
        Utils::Action<GameState&>::Bind<&Loop2RunReporter::OnStateChanged>(this);
    _gameManager = &_context->Get<Game::GameManager>();
    _gameManager->UNIT_KILLED += Utils::Action<Game::UnitView&>::Bind<&Loop2RunReporter::OnKilled>(this);
    _gameManager->UNIT_RESCUED += Utils::Action<Game::UnitView&>::Bind<&Loop2RunReporter::OnRescued>(this);
    _gameManager->COINS_COLLECTED += Utils::Action<Game::UnitView&, int32_t>::Bind<&Loop2RunReporter::OnCoins>(this);
    if (view) {
        // The screens start as not shown, so one already up when the hook succeeds is still
        // reported. Without a view the list stays empty and no match_end is emitted.
        _screens = {{engine::Ref<engine::SceneObject>(&view->MenuHud->gameObject()), "loop2_menu", false},
                    {engine::Ref<engine::SceneObject>(&view->GameHud->gameObject()), "loop2_match", false},
                    {engine::Ref<engine::SceneObject>(&view->EndGameHud->gameObject()), "loop2_end", false}};
    }
}

void Loop2RunReporter::OnDestroy() {
    // The root context goes with the start-up component; nothing to undo once it is gone.
    if (!_context || !start || start->Context() != _context) return;
    _context->Get<Game::States::GameStateManager>().CHANGE_STATE -=
        Utils::Action<GameState&>::Bind<&Loop2RunReporter::OnStateChanged>(this);
    _gameManager->UNIT_KILLED -= Utils::Action<Game::UnitView&>::Bind<&Loop2RunReporter::OnKilled>(this);
    _gameManager->UNIT_RESCUED -= Utils::Action<Game::UnitView&>::Bind<&Loop2RunReporter::OnRescued>(this);
    _gameManager->COINS_COLLECTED -= Utils::Action<Game::UnitView&, int32_t>::Bind<&Loop2RunReporter::OnCoins>(this);
}

int Loop2RunReporter::IndexOf(const Game::UnitView& unit) const {
    // -1 stands for no registered level or a unit outside it, and goes into the events as it is.
    if (!_context || !_context->Has<Game::LevelView>()) return -1;
    const auto& units = _context->Get<Game::LevelView>().Units;
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i].get() == &unit) return static_cast<int>(i);
    return -1;
}

void Loop2RunReporter::OnStateChanged(GameState& state) {
    auto& model = _context->Get<Game::Config::GameModel>();
    if (dynamic_cast<Game::States::GameMenuState*>(&state)) {
        auto* scene = Game::States::SceneLoader::Of(world()).GetSceneAt(1);
        RunReport::Emit("level_loaded", {{"level", model.Level()},
                                         {"template", scene ? scene->name() : std::string()},
                                         {"position", {0.0, 0.0, 0.0}}});
        // The menu only announces the level; the last match's counters stay until the next play
        // state resets them.
        return;
    }
    const bool hide = dynamic_cast<Game::States::GamePlayHideState*>(&state) != nullptr;
    const bool seek = dynamic_cast<Game::States::GamePlaySeekState*>(&state) != nullptr;
    if (!hide && !seek) return;
    _mode = hide ? "hide" : "seek";
    _level = model.Level();
    _caught = _rescued = _coins = 0;
    // Drops a rescue still waiting from the match before, so it cannot be reported in this one.
    _pendingRescue = -1;
    // World clock, read again when the end screen appears: 12.0 here and 42.5 there give 30.5
    // seconds.
    _matchStart = world().time().time;
    _inMatch = true;
    RunReport::Emit("match_start", {{"mode", _mode}, {"level", _level}});
}

void Loop2RunReporter::OnKilled(Game::UnitView& unit) {
    ++_caught;
    RunReport::Emit("caught", {{"hider", IndexOf(unit)}});
}

void Loop2RunReporter::OnRescued(Game::UnitView& unit) {
    // If no coin event followed the previous rescue, that one goes out now with rescuer -1 instead
    // of being overwritten.
    FlushRescue(-1);
    ++_rescued;
    _pendingRescue = IndexOf(unit);
}

void Loop2RunReporter::FlushRescue(int rescuer) {
    if (_pendingRescue < 0) return;
    RunReport::Emit("released", {{"hider", _pendingRescue}, {"rescuer", rescuer}});
    _pendingRescue = -1;
}

void Loop2RunReporter::OnCoins(Game::UnitView& unit, int32_t value) {
    // With unit 1 freed by unit 2, OnRescued stored 1 and this emits "released" with hider 1 and
    // rescuer 2, ahead of the "coins" event. With nothing pending it has no effect.
    FlushRescue(IndexOf(unit));  // a rescue credits its rescuer right after it
    Game::Player::PlayerController* player = _gameManager->Player();
    // Only the player's coins add to the balance; an event for another unit repeats the player's
    // current total.
    if (player && &player->View() == &unit) _coins += value;
    RunReport::Emit("coins", {{"value", value}, {"unit", IndexOf(unit)}, {"balance", _coins}});
}

void Loop2RunReporter::WatchScreens() {
    for (Watched& w : _screens) {
        const bool shown = w.object && w.object->activeSelf();
        // Only the change from hidden to shown reports, so a screen that stays up gives one event,
        // and hiding it arms it again.
        if (shown && !w.shown) {
            RunReport::Emit("screen", {{"name", w.name}});
            if (w.object.get() == &view->EndGameHud->gameObject() && _inMatch) {
                // Cleared so that an end screen shown twice in one match ends it once. _finished
                // already includes this match when onMatchEnd runs.
                _inMatch = false;
                ++_finished;
                Loop2MatchResult r{_mode, _level, view->EndGameHud->IsWin(), _caught, _rescued, _coins,
                                   world().time().time - _matchStart};
                RunReport::Emit("match_end", {{"mode", r.mode},
                                              {"level", r.level},
                                              {"result", r.win ? "win" : "lose"},
                                              {"caught", r.caught},
                                              {"rescued", r.rescued},
                                              {"coins", r.coins},
                                              {"seconds", r.seconds}});
                if (onMatchEnd) onMatchEnd(r);
            }
        }
        w.shown = shown;
    }
}

void Loop2RunReporter::Update() {
    Hook();
    if (!_context || !start) return;
    WatchScreens();
}
