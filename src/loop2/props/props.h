#pragma once
// loop2/props (namespace Game): the objects of a second-loop level scene.
//
// What it does
//   - LevelView: the level root listing its units (unit 0 the seeker), coins, doors and the
//     match duration.
//   - CoinView: a spinning coin; Collect() disables it and plays a scale shake, then a shrink.
//   - DoorView: a door leaf pushed open by units crossing its line and swinging back with a
//     damped oscillation; COLLISION reports every pushing unit (footstep sounds).
// What it does not
//   - No rules: who collects a coin, what a door noise means and when a match ends belong to
//     the level managers and game states.
//
//   auto& level = root.AddComponent<Game::LevelView>();
//   level.Units = {seeker, hider1, hider2};
//   level.Coins.push_back(&coinObject.AddComponent<Game::CoinView>());
//   level.Doors.push_back(&leaf.AddComponent<Game::DoorView>());   // leaf has a trigger BoxCollider
//   level.Duration = 45;
#include "loop2/props/CoinView.h"
#include "loop2/props/DoorView.h"
#include "loop2/props/LevelView.h"
