#pragma once
// Game::UI::UnitsHolderHud: the row of unit slots of a match: in green mode (the player seeks)
// one green marker per caught hider, with "only one left" when a single hider remains; in
// yellow mode (the player hides) one yellow marker per caught hider. Each marker's parent
// object is its slot; SwitchToMode shows the first maxCount slots.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Game::UI {

class UnitsHolderHud : public engine::Component {
public:
    // Scene data: markers in slot order (both arrays share the slots).
    std::vector<engine::Ref<engine::ui::Image>> _greenHolders;
    std::vector<engine::Ref<engine::ui::Image>> _yellowHolders;
    engine::Ref<engine::ui::Text> _txtOnlyOneLeft;

    int32_t Count() const { return _count; }
    // Shows the first count markers of the current colour, hides the others.
    void SetCount(int32_t count);
    // Clears both colours, then sets the mode and shows the first maxCount slots.
    void SwitchToMode(bool isGreen, int32_t maxCount);
    bool IsGreen() const { return _isGreen; }
    int32_t MaxCount() const { return _maxCount; }

    void Show() { gameObject().SetActive(true); }
    void Hide() { gameObject().SetActive(false); }

private:
    int32_t _count = 0;
    int32_t _maxCount = 0;
    bool _isGreen = false;
};

}  // namespace Game::UI
