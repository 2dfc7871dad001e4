#include "level/HidePositionManager.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

void HidePositionManager::OnCreate() {
    current = this;
    positions.clear();
    for (engine::Transform* child : transform().children()) positions.push_back(child->position());
}

engine::Vec3 HidePositionManager::GetRandomPoint(int& resultIndex, int excludeIndex) {
    engine::Random& random = world().random();
    const int n = static_cast<int>(positions.size());
    if (n == 0) {
        resultIndex = -1;
        return transform().position();
    }
    if (n < 3) {
        // Too few points to leave out the last one: draw among the points other than the
        // excluded one (the only point when nothing else is left).
        bool excludable = excludeIndex >= 0 && excludeIndex < n && n > 1;
        int index = random.Range(0, excludable ? n - 1 : n);
        if (excludable && index >= excludeIndex) ++index;
        resultIndex = index;
        return positions[index];
    }
    int index;
    do {
        index = random.Range(0, n - 1);  // 0 .. n - 2: the last point is never drawn
    } while (index == excludeIndex);
    resultIndex = index;
    return positions[index];
}
