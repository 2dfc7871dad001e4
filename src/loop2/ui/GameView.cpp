/*
 * Points the player links at the match display's joystick, empty without a display, and at the
 * outline materials.
 */
#include "loop2/ui/GameView.h"

#include "engine/ui/Joystick.h"
#include "loop2/ui/GameHud.h"

namespace Game::UI {

void GameView::Wire() {
    _links.Joystick = GameHud ? GameHud->Joystick : engine::Ref<engine::ui::Joystick>();
    _links.OutlineMaterials = OutlineMaterials;
}

}  // namespace Game::UI
