#pragma once
// Game::UI::MenuHud: the mode menu of the second loop (a screen: its canvas object is shown
// and hidden). Scene data: the two mode buttons and the level-name label.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace Game::UI {

class MenuHud : public engine::Component {
public:
    engine::Ref<engine::ui::Button> BtnSeek;
    engine::Ref<engine::ui::Button> BtnHide;
    engine::Ref<engine::ui::Text> TxtLevelName;

    void Show() { gameObject().SetActive(true); }
    void Hide() { gameObject().SetActive(false); }
    bool IsShown() const { return gameObject().activeSelf(); }
};

}  // namespace Game::UI
