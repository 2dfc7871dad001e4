#pragma once
// Pickups: puts the level objects' and the characters' effect components in place.
//
// What it does
//   - RegisterPickups(): the level template's decorators for "Coin" (CoinController with
//     its spinning pivot, glitter, burst and "coin" sound), "BoosterPickup" (ItemBooster of
//     the level's type with a pick effect), "TeleportGate" (TeleportGate with its output)
//     and "PaintPuddle" (PaintPuddle with the level's colour). Process-wide, once at start.
//   - AddCharacterEffects(character): on a hider the cage (CageEffect: bars, smoke, text
//     stars, freed sparkle, "catch" and "rescue" sounds) and the start-to-run puff
//     (MovingEffect); on both kinds the foot glow (SpeedBoostEffect, disabled) and the
//     footprint controller (disabled). Harmless twice.
//   - CharacterEffectsInstaller: a world system that gives every character of the roster
//     its effects at the end of the frame it appears in (spawns and skin swaps); seven
//     handle checks per frame, nothing allocated.
//   - InstallPickups(world): RegisterPickups plus the installer; the game scene calls it.
// What it does not: decide what a pickup gives or pays (the components and the match
// driver do), build character bodies (CharacterTemplates).
//
//   InstallPickups(world);                          // when the game scene is built
//   AddCharacterEffects(*hider);                    // a character made outside the roster
//   CoinController::CoinCollectedEvent.Attach(*this, [this](Character& c, CoinController& coin) {
//       OnCoinCollected(c, coin.value); });
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

class Character;
class Hider;

void RegisterPickups();
void AddCharacterEffects(Character& character);

class CharacterEffectsInstaller : public engine::WorldSystem {
public:
    explicit CharacterEffectsInstaller(engine::World& world);
    void RunPhase(engine::FramePhase phase, engine::World& world) override;

private:
    // The roster's hiders this installer dressed, by place: a place still holding the same
    // living hider needs no look at its components.
    std::vector<engine::Ref<Hider>> dressed_;
};

void InstallPickups(engine::World& world);
