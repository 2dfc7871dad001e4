#pragma once
// Game::UI::EndGameHud: the end screen of a match: one button (NEXT after a win, RESTART after
// a loss) and a title. A screen: its canvas object is shown and hidden.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace Game::UI {

class EndGameHud : public engine::Component {
public:
    engine::Ref<engine::ui::Button> BtnRestart;
    engine::Ref<engine::ui::Text> TxtRestartLabel;
    // The headline over the button ("YOU WIN!" / "GAME OVER"); scene texts.
    engine::Ref<engine::ui::Text> TxtTitle;
    std::string winTitle = "YOU WIN!";
    std::string loseTitle = "GAME OVER";

    void SetRestartLabel(const std::string& text);
    // Shows the screen for a won or lost match (the title follows).
    void ShowResult(bool isWin);
    void Hide() { gameObject().SetActive(false); }
    bool IsShown() const { return gameObject().activeSelf(); }
    // The result the screen shows (or showed last).
    bool IsWin() const { return _isWin; }

private:
    bool _isWin = false;
};

}  // namespace Game::UI
