#pragma once
// Game::GameStartBehaviour: the start-up component of the second loop, on the loop scene's
// start-up object next to the GameView. At its first frame it creates the Timer (a component
// on its own object: the timer raises TICK and ONE_SECOND_TICK in the frame's updates and
// POST_TICK after all of them), asks for 60 frames per second without vertical sync and for
// running in the background, builds the root context (GameManager, GameStateManager, the root
// Injector; every component of its own object, the GameView among them, with the GameView's
// PlayerLinks; the Timer), injects it and starts GameInitializeState. Context() is the root
// context once that is done (null before).
#include <memory>

#include "engine/core/Component.h"

namespace Injection {
class Context;
}

namespace Game {

class GameManager;
namespace States {
class GameStateManager;
}
namespace Core {
class Timer;
}

class GameStartBehaviour : public engine::Component {
public:
    ~GameStartBehaviour() override;

    void Start() override;
    void OnDestroy() override;

    // The root context (readable by anyone, written once at start-up); null before Start.
    Injection::Context* Context() const { return _published; }
    Game::Core::Timer* timer() const { return _timer; }

private:
    Game::Core::Timer* _timer = nullptr;
    std::unique_ptr<Injection::Context> _context;
    std::shared_ptr<GameManager> _gameManager;
    std::shared_ptr<States::GameStateManager> _gameStateManager;
    Injection::Context* _published = nullptr;
};

}  // namespace Game
