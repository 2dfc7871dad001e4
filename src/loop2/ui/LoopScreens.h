#pragma once
// Game::UI screen builders: the four screens of the second loop, built with the engine's
// screen toolkit and named as the screens' fields are. Each returns the screen's component on
// its canvas object; every screen starts hidden.
//
//   MenuHud& menu = CreateMenuHud(world, look);        // BtnHide, BtnSeek, TxtLevelName
//   GameHud& hud = CreateGameHud(world, look);         // countdown, clock, coins, stick, indicator
//   UnitsHolderHud& holders = CreateUnitsHolderHud(world, look, 6);
//   EndGameHud& end = CreateEndGameHud(world, look);
#include <string>

#include "engine/render/Color.h"
#include "loop2/ui/TimeCounterColors.h"

namespace engine {
class World;
}

namespace Game::UI {

class MenuHud;
class GameHud;
class UnitsHolderHud;
class EndGameHud;

struct LoopLook {
    std::string title = "HIDE & SEEK";
    engine::render::Color accent{1.0f, 0.77f, 0.2f, 1.0f};
    engine::render::Color hideColor{0.3f, 0.78f, 0.45f, 1.0f};
    engine::render::Color seekColor{0.93f, 0.33f, 0.3f, 1.0f};
    TimeCounterColors clock;
};

MenuHud& CreateMenuHud(engine::World& world, const LoopLook& look);
GameHud& CreateGameHud(engine::World& world, const LoopLook& look);
UnitsHolderHud& CreateUnitsHolderHud(engine::World& world, const LoopLook& look, int slots);
EndGameHud& CreateEndGameHud(engine::World& world, const LoopLook& look);

}  // namespace Game::UI
