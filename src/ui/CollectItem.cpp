/*
 * Creates a clear full-screen element that starts inactive; Open and Close only switch its active
 * flag and isOpen reads it back, so with an empty Blocker the calls do nothing and the answer is
 * false.
 */
#include "ui/CollectItem.h"

#include "engine/core/World.h"
#include "engine/ui/ui.h"
#include "ui/ScreenKit.h"

using namespace engine::ui;

CollectItem& CollectItem::Create(engine::World& world) {
    Canvas& canvas = CreateCanvas(world, "CollectItem", 45);
    Image& blocker = CreateImage(canvas.rectTransform(), "Blocker", {0, 0, 0, 0});
    blocker.rectTransform().Stretch();
    auto& item = canvas.gameObject().AddComponent<CollectItem>();
    item.Blocker = &blocker.gameObject();
    blocker.gameObject().SetActive(false);
    return item;
}

void CollectItem::Open() {
    if (Blocker) Blocker->SetActive(true);
}

void CollectItem::Close() {
    if (Blocker) Blocker->SetActive(false);
}

bool CollectItem::isOpen() const { return Blocker && Blocker->activeSelf(); }
