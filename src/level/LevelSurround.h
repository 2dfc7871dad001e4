#pragma once
// The world around a level's floor: a grass field under it reaching well past every edge, and
// trees, bushes and rocks scattered round the floor, so a camera at the floor's edge shows
// a finished landscape instead of the background. Pure scenery: no colliders, one merged
// mesh for the props (two draw calls in all), placed from the level's name alone (the
// world's random stream is left alone). Props keep to the sides and to a narrow band along
// the floor's near and far edges, clear of the neighbouring levels 40 units along Z.
//
//   BuildLevelSurround(levelRoot, def);
#include "engine/core/SceneObject.h"
#include "level/LevelDef.h"

void BuildLevelSurround(engine::SceneObject& root, const LevelDef& def);
