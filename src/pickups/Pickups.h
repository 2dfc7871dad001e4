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
//   - InstallPickups(world): RegisterPickups, and the roster's spawn hook in `world`: every
//     character the roster makes (spawns and skin swaps) gets its effects as it is built.
//     The game scene calls it.
// What it does not: decide what a pickup gives or pays (the components and the match
// driver do), build character bodies (CharacterTemplates).
//
//   InstallPickups(world);                          // when the game scene is built
//   AddCharacterEffects(*hider);                    // a character made outside the roster
//   CoinController::CoinCollectedEvent.Attach(*this, [this](Character& c, CoinController& coin) {
//       OnCoinCollected(c, coin.value); });
namespace engine { class World; }

class Character;
class Hider;

void RegisterPickups();
void AddCharacterEffects(Character& character);

void InstallPickups(engine::World& world);
