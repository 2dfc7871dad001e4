#pragma once
// HidePositionManager: the hiding points of a level, one child object per point. When it is
// created it becomes `current` and reads the world positions of its children, in child
// order; the AI asks `current` for a random point to run to.
//
//   int index = -1;
//   engine::Vec3 p = HidePositionManager::current->GetRandomPoint(index, index);
//   agent.SetDestination(p);
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"

class HidePositionManager : public engine::Component {
public:
    // The manager of the level created last; empty once that level is destroyed.
    static inline engine::Ref<HidePositionManager> current;

    // World positions of the children, in child order, as they stood at creation.
    std::vector<engine::Vec3> positions;

    void OnCreate() override;

    // A random hiding point and its index (in resultIndex). With three or more points the
    // index is drawn uniformly from 0 .. count - 2 (the last point is never chosen) and drawn
    // again while it equals excludeIndex (pass -1 to exclude nothing).
    // With fewer points that rule cannot work, so: no points gives index -1 and the manager's
    // own position; one or two points give any point other than excludeIndex, or the only
    // point when nothing else is left.
    engine::Vec3 GetRandomPoint(int& resultIndex, int excludeIndex);
};
