#pragma once
// InputField: a one-line text entry. A click focuses it; while focused, keys typed (read from
// engine::input::Input: letters, digits, space, backspace) edit the text, Enter or a press
// elsewhere ends the edit and raises onEndEdit(text); Escape ends it too. With contentType
// IntegerNumber only digits are accepted (the key set has no minus sign, so entries are whole
// numbers from 0 up). The text is shown by textComponent, the placeholder while it is empty.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAction.h"

namespace engine::ui {

enum class ContentType { Standard, IntegerNumber };

class InputField : public Component, public PointerHandler {
public:
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0 = no limit
    bool interactable = true;
    Ref<Text> textComponent;
    Ref<Text> placeholder;

    UiAction<const std::string&> onValueChanged;
    UiAction<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (filtered by the content type and limit) and shows it; raises onValueChanged.
    void SetText(std::string value);
    void SetTextWithoutNotify(std::string value);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    // Ends the edit; raises onEndEdit when it was focused.
    void DeactivateInputField();

    bool IsInteractable() const override;
    void OnPointerClick(const PointerEvent& e) override;
    void OnLayout() override;
    void OnDisable() override;
    void OnCreate() override;
    void OnDestroy() override;

    // Called by the UiSystem each frame while focused.
    void ProcessKeys();

private:
    std::string Filter(std::string value) const;
    void Refresh();
    std::string text_;
    bool focused_ = false;
    bool caretShown_ = false;
};

}  // namespace engine::ui
