#pragma once
// src/core: the primary loop's shared types.
//
// What it holds: GameMode (the player's role), the layer and tag names (LayerNames,
// CharacterTags) and Event<Args...>, the multi-subscriber callback list the characters raise.
// What it does not: the character states (Hider::State, Seeker::State live with the
// characters), headings (engine/core/MathUtil.h has FromHeading, HeadingOf, DeltaAngle,
// ClampedFactor, Slerp), the singleton base (engine::SingletonComponent).
//
//   GameMode mode = GameMode::Seek;
//   int layer = engine::physics::Layers::NameToLayer(LayerNames::PlayerTrigger);
//   Event<int> onScore;
//   onScore.Attach([](int points) { engine::Log::Info("scored {}", points); });
//   onScore.Invoke(5);
#include "core/Event.h"
#include "core/GameLayers.h"
#include "core/GameMode.h"
