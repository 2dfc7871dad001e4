#pragma once
// CaughtHiders: every hider whose state is Caught, in no particular order, with where it
// stands. Hider::StateField keeps the list (a hider enters when it becomes Caught and leaves
// when it stops being Caught or is destroyed). The rescue test and the AI's choice of a free
// spot ask "is a caged hider near here" many times a frame, while only a few hiders are
// caged: they walk this short list instead of the whole roster.
//
//   for (CaughtHider& c : CaughtHiders())
//       if (c.hider != this && glm::distance(here, c.Position()) < reach) ...
#include <cstddef>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/Transform.h"

class Hider;

struct CaughtHider {
    Hider* hider = nullptr;
    const engine::Transform* transform = nullptr;
    // Where the hider stood when its transform had version `version`; valid when `known`.
    engine::Vec3 position{0.0f};
    unsigned version = 0;
    bool known = false;
    // A place of the hider in the roster list it was last found in (see IsInList).
    size_t listSlot = 0;

    // The hider's world position now: read from its transform again only when the transform
    // changed since the last read (its version moved on).
    const engine::Vec3& Position() {
        if (!known || transform->version() != version) {
            position = transform->position();
            version = transform->version();
            known = true;
        }
        return position;
    }
};

// The list; never freed, so a hider destroyed during static teardown still leaves it.
std::vector<CaughtHider>& CaughtHiders();

// Whether `list` holds `hider` (a live entry). `slot` is a guess where: checked first, and
// set to the place found, so a hider that keeps its place is found at once.
template <class List>
bool IsInList(const List& list, const Hider& hider, size_t& slot) {
    if (slot < list.size() && list[slot].get() == &hider) return true;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &hider) {
            slot = i;
            return true;
        }
    return false;
}
