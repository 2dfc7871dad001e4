#pragma once
// Game::Config::GameParam: the keys of the second loop's tuning table (see GameConfig.h).
#include <cstdint>

#include "loop2/utils/EnumUtils.h"

namespace Game::Config {

enum class GameParam : int32_t {
    Speed = 0,                    // player movement speed factor
    AngleLerpFactor = 1,          // player turning rate
    UnitRotateSpeed = 2,          // enemy turning speed, degrees per second
    EnemySpeed = 3,               // enemy navigation speed
    GameStartDelayDuration = 4,   // seconds from the start of play to the seeker's release
    CoinRadius = 5,               // pick-up radius of coins
    CameraGameZoom = 6,           // camera field of view during play
    CameraMenuZoom = 7,           // camera field of view in the menu
    CameraSeekZoom = 8,           // camera field of view while the player waits to seek
    CoinsByRescue = 9,            // coins credited for a rescue
    AudibilityRadius = 10,        // not read by the loop
    MinDistanceToEnemy = 11,      // distance at which a fleeing hider picks a new goal
    RescueReloadDuration = 12,    // seconds before a caged unit can be rescued again
};

UTILS_ENUM_NAMES(GameParam, Speed, AngleLerpFactor, UnitRotateSpeed, EnemySpeed, GameStartDelayDuration,
                 CoinRadius, CameraGameZoom, CameraMenuZoom, CameraSeekZoom, CoinsByRescue, AudibilityRadius,
                 MinDistanceToEnemy, RescueReloadDuration)

}  // namespace Game::Config
