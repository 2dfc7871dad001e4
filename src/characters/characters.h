#pragma once
// src/characters: the hider and seeker characters and the roster.
//
// What it does: Character (shared layers, ground probe, teleport), Hider (states Idle/Move/
// Caught/Win, rescue test, visibility to the player's seeker, its events; CaughtHiders lists
// the caged ones), Seeker (states Start/Seek/Look/Hear/Win/Lose, catch and hearing tests),
// CharacterManager (skin templates, Spawn, ReplaceHider/ReplaceSeeker, Clear), skin
// templates from SkinDef records (CharacterTemplates), CameraFollowPlayer, the effect
// components the hider switches (CageEffect, MovingEffect) and two empty markers
// (CharacterTrigger, RescueHider).
// What it does not: move characters (src/control drives them), decide matches (GameFlow),
// place levels and spawn points (src/level: LevelController, CharacterPoints,
// HidePositionManager), pickups and hazards or dress characters with effects (src/pickups).
//
//   auto& roster = CharacterManager::Instance();
//   LoadCharacterTemplates(roster, skins);
//   roster.Spawn();
//   roster.seeker->StartGame();
//   roster.seeker->CheckCatchHiders();   // every frame, by its driver
#include "characters/CageEffect.h"
#include "characters/CameraFollowPlayer.h"
#include "characters/CaughtHiders.h"
#include "characters/Character.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterTemplates.h"
#include "characters/CharacterTrigger.h"
#include "characters/Hider.h"
#include "characters/MovingEffect.h"
#include "characters/RescueHider.h"
#include "characters/Seeker.h"
