#pragma once
// A process-wide count of parent changes of scene objects: lets a cache of something found up
// the parents (a collider's rigidbody) skip the walk while no object was reparented.
#include <cstdint>

namespace engine {

uint64_t HierarchyChangeCount();

}  // namespace engine
