/*
 * Fills in the end screen's texts and activates it, skipping a label or title that is not set.
 */
#include "loop2/ui/EndGameHud.h"

#include "engine/ui/Text.h"

namespace Game::UI {

void EndGameHud::SetRestartLabel(const std::string& text) {
    if (TxtRestartLabel) TxtRestartLabel->text = text;
}

void EndGameHud::ShowResult(bool isWin) {
    _isWin = isWin;
    if (TxtTitle) TxtTitle->text = isWin ? winTitle : loseTitle;
    gameObject().SetActive(true);
}

}  // namespace Game::UI
