#pragma once
// Process-wide counts of changes to scene objects, for caches that would otherwise have to
// look again every time: parent changes (a collider's rigidbody, found up the parents) and
// layer changes (the layer a collider's queries filter by).
#include <cstdint>

namespace engine {

uint64_t HierarchyChangeCount();
uint64_t LayerChangeCount();

}  // namespace engine
