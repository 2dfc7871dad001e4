/*
 * Starts the second loop and ends it. Start gathers the shared objects in one context, applies the
 * injection and only then enters the first state, since states get their fields from that context.
 * The context becomes readable from outside as the last step.
 */
#include "loop2/states/GameStartBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Application.h"
#include "loop2/control/GameManager.h"
#include "loop2/core/Timer.h"
#include "loop2/injection/Context.h"
#include "loop2/injection/Injector.h"
#include "loop2/states/GameInitializeState.h"
#include "loop2/states/GameStateManager.h"
#include "loop2/ui/GameView.h"

namespace Game {

// Defined here because the header only declares Context, and the unique_ptr needs the full type to
// delete it.
GameStartBehaviour::~GameStartBehaviour() = default;

void GameStartBehaviour::Start() {
    _timer = &gameObject().AddComponent<Game::Core::Timer>();

    auto& app = engine::platform::Application::Of(world());
    app.targetFrameRate = 60;
    app.vSyncCount = 0;
    app.runInBackground = true;

    _context = std::make_unique<Injection::Context>();
    _gameManager = std::make_shared<GameManager>();
    _gameStateManager = std::make_shared<States::GameStateManager>();
    _context->Install(_gameManager, _gameStateManager, std::make_shared<Injection::Injector>(*_context));
    for (const auto& component : gameObject().components()) {
        // The timer was added to this same object above, so the loop meets it too.
        engine::Component* c = component.get();
        if (c == _timer) continue;  // installed last, below
        _context->Install(c);
        if (auto* view = dynamic_cast<Game::UI::GameView*>(c)) {
            view->Wire();
            _context->Install(view->Links());
        }
    }
    _context->Install(_timer);
    _context->ApplyInstall();

    _context->Get<States::GameStateManager>().SwitchToState<States::GameInitializeState>();
    // Set after the first state has been entered, so whoever polls Context() sees null or a
    // context that is fully set up.
    _published = _context.get();
}

void GameStartBehaviour::OnDestroy() {
    // The context is tested because the object can be destroyed before Start has run. The current
    // state is left first, as the play states still use the game manager in their Dispose.
    if (_context && _context->Has<States::GameStateManager>()) _context->Get<States::GameStateManager>().Dispose();
    if (_gameManager) _gameManager->Dispose();
}

}  // namespace Game
