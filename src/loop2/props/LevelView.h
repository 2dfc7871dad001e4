#pragma once
// Game::LevelView: the root of a second-loop level scene (a component of its first root
// object): the level's units, coins and doors and the match duration. All scene data.
// Unit 0 is the seeker, the others are hiders (unit 1 is the player's unit in hide mode).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Game {

class UnitView;
class CoinView;
class DoorView;

class LevelView : public engine::Component {
public:
    std::vector<engine::Ref<UnitView>> Units;
    std::vector<engine::Ref<CoinView>> Coins;
    std::vector<engine::Ref<DoorView>> Doors;
    // Match duration in seconds (0 or less: no match clock).
    float Duration = 30.0f;
};

}  // namespace Game
