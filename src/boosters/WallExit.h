#pragma once
// WallExit: where a wall-passing run ends with the character inside a wall or door, the
// character is put on the nearest spot nearby where its capsule stands free on the ground,
// whichever side of the wall that is (walls are solid again: it could otherwise only walk
// out the way its sweep lets it, or not at all).
//
//   pairs.Release();
//   PutOutOfWalls(character);
namespace engine { class Component; }

// Moves the character (its CapsuleMover's capsule) to the nearest free spot on the ground
// when it overlaps a wall, door or the level's edge; true when it was moved. A character
// without a mover, or already free, is left alone; so is one with no free spot within
// kWallExitReach.
bool PutOutOfWalls(engine::Component& character);

inline constexpr float kWallExitReach = 6.0f;
