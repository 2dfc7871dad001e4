#pragma once
// CollectItem: a full-screen input blocker. Open shows Blocker (an invisible element over
// every screen that catches all touches), Close hides it; the scene binds them where input
// must wait (e.g. while coins fly in).
//
//   CollectItem& blocker = CollectItem::Create(world);
//   blocker.Open(); ... blocker.Close();
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine { class SceneObject; class World; }

class CollectItem : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Blocker;

    // A canvas above the screens (sort order 45) holding a hidden, clear, full-screen Blocker.
    static CollectItem& Create(engine::World& world);

    void Open();
    void Close();
    bool isOpen() const;
};
