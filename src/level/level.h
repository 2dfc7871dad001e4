#pragma once
// src/level: the game's level and skin content: file formats, loading with validation, level
// templates and the components a level carries.
//
// What it does
//   - LevelDef / ReadLevelDef: one level file (match settings, colours, floor, walls, doors,
//     water, ramps, platforms, hiding points, spawn, coins, boosters, teleport gates, paint
//     puddles). SkinDef / SkinLibrary: the skin files. Every error of every file is kept,
//     each naming file, JSON path and expectation; a library that saw errors holds nothing.
//   - BuildLevelTemplate: LevelDef -> engine::Template building the level hierarchy with its
//     LevelController, HidePositionManager and CharacterPoints (the level components: match
//     settings, hiding points, spawn layout) and its navigation data (built once per level
//     and kept).
//   - LevelObjectFactory: decorators that pickup code registers to add its components to the
//     "Coin", "BoosterPickup", "TeleportGate" and "PaintPuddle" objects.
//   - LevelLibrary (levels/*.json in natural order) and ValidateContent(contentDir).
// What it does not: play a level (GameFlow places it, adds its navigation data and moves
//   the camera), build characters (the characters code reads SkinDef), or write content.
//
//   LevelLibrary levels;  SkinLibrary skins;
//   if (!levels.Load(dir) || !skins.Load(dir)) return 2;        // errors() say why
//   SceneObject& root = levels.templateAt(0).Instantiate(world, {0, levels.def(0).offsetY, 0});
//   auto& level = *root.GetComponent<LevelController>();
//   auto handle = nav::NavigationSystem::Of(world).AddNavigationData(*level.navMeshData, root.transform().position());
#include "level/LevelDef.h"
#include "level/LevelLibrary.h"
#include "level/LevelTemplate.h"
#include "level/SkinDef.h"
