/*
 * Switches markers and slots on and off to match a count and a mode. SetCount touches only the
 * colour list chosen by _isGreen, so SwitchToMode passes through both modes to clear both lists.
 */
#include "loop2/ui/UnitsHolderHud.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::UI {

void UnitsHolderHud::SetCount(int32_t count) {
    _count = count;
    // In green mode with a maximum of 5, the label shows at a count of 4.
    if (_txtOnlyOneLeft) _txtOnlyOneLeft->gameObject().SetActive(_isGreen && count + 1 == _maxCount);
    auto& holders = _isGreen ? _greenHolders : _yellowHolders;
    for (size_t i = 0; i < holders.size(); ++i)
        if (holders[i]) holders[i]->gameObject().SetActive(static_cast<int32_t>(i) < count);
}

void UnitsHolderHud::SwitchToMode(bool isGreen, int32_t maxCount) {
    _isGreen = false;
    SetCount(0);
    _isGreen = true;
    SetCount(0);
    _isGreen = isGreen;
    _maxCount = maxCount;
    // The slots are reached through the green markers alone, since the yellow ones share the same
    // parents.
    for (size_t i = 0; i < _greenHolders.size(); ++i) {
        if (!_greenHolders[i]) continue;
        if (engine::ui::RectTransform* slot = _greenHolders[i]->rectTransform().parentRect())
            slot->gameObject().SetActive(static_cast<int32_t>(i) < maxCount);
    }
}

}  // namespace Game::UI
