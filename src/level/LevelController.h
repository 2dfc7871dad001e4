#pragma once
// LevelController: the component at the root of every level: the match settings, the spawn
// layout, the walkable area to add to the navigation service, and the wall and floor
// materials whose colours become the background and fog colours while the level is played.
// Level templates (src/level) fill every field when they build a level.
//
//   LevelController& level = *root.GetComponent<LevelController>();
//   auto nav = navigation.AddNavigationData(*level.navMeshData, position);
//   settings.backgroundColor = level.materialWall->color();
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavigationData.h"
#include "engine/render/Material.h"

class CharacterPoints;

class LevelController : public engine::Component {
public:
    // Match length in seconds.
    float duration = 30.0f;
    // Catches needed to win a Seek match (the match driver truncates it to an int).
    float minHiderSeekCount = 6.0f;
    // Added to the vertical placement of levels when this level is loaded.
    float offsetY = 0.0f;
    // The level's spawn layout (a child object of the level).
    engine::Ref<CharacterPoints> characterPoints;
    // Walkable area in the level's own space, shared by every copy of the level; null when
    // it could not be built (the error was logged).
    std::shared_ptr<const engine::nav::NavigationData> navMeshData;
    // Shared by the level's wall (floor) renderers.
    std::shared_ptr<engine::render::Material> materialWall;
    std::shared_ptr<engine::render::Material> materialFloor;
};
