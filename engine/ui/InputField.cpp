/*
 * Keeps the edited string in text_ and mirrors it into the text component, with a blinking caret
 * while focused. Typed keys go through ProcessKeys to SetText, which filters, stores, redraws and
 * then notifies. Focus is held both here and in the UiSystem, so activating, deactivating and
 * destroying the field update the two together.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

using input::Key;

void InputField::OnCreate() {
    RectOf(gameObject()).SetHandler(this, this);
    Refresh();
}

void InputField::OnDestroy() {
    if (auto* rt = gameObject().GetComponent<RectTransform>()) rt->SetHandler(this, nullptr);
    // The UiSystem must not keep a pointer to a destroyed field.
    if (auto* ui = world().FindSystem<UiSystem>(); ui && ui->focusedField() == this) ui->SetFocus(nullptr);
}

bool InputField::IsInteractable() const {
    auto* rt = gameObject().GetComponent<RectTransform>();
    return interactable && (!rt || rt->groupInteractable());
}

std::string InputField::Filter(std::string value) const {
    if (contentType == ContentType::IntegerNumber)
        std::erase_if(value, [](char c) { return c < '0' || c > '9'; });
    // The limit counts bytes of the string and applies after the digits are picked out.
    if (characterLimit > 0 && static_cast<int>(value.size()) > characterLimit) value.resize(characterLimit);
    return value;
}

void InputField::SetTextWithoutNotify(std::string value) {
    text_ = Filter(std::move(value));
    Refresh();
}

void InputField::SetText(std::string value) {
    std::string filtered = Filter(std::move(value));
    // Compared after filtering, so a key rejected by the limit or content type raises no event.
    if (filtered == text_) return;
    text_ = std::move(filtered);
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    UiSystem::Of(world()).SetFocus(this);
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the calls below, so a nested call returns at once and onEndEdit is raised
    // once per edit.
    focused_ = false;
    if (auto* ui = world().FindSystem<UiSystem>(); ui && ui->focusedField() == this) ui->SetFocus(nullptr);
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) ActivateInputField();
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::ProcessKeys() {
    if (!focused_) return;
    auto& in = input::Input::Of(world());
    // Both keys keep the text typed so far, and other keys pressed in the same frame are ignored.
    if (in.GetKeyDown(Key::Enter) || in.GetKeyDown(Key::Escape)) {
        DeactivateInputField();
        return;
    }
    std::string next = text_;
    if (in.GetKeyDown(Key::Backspace) && !next.empty()) {
        // Drop the last UTF-8 codepoint.
        size_t i = next.size() - 1;
        while (i > 0 && (static_cast<unsigned char>(next[i]) & 0xc0) == 0x80) --i;
        next.erase(i);
    }
    // Relies on the digit keys having consecutive values, as the letter loop does for A to Z.
    for (int k = static_cast<int>(Key::Num0); k <= static_cast<int>(Key::Num9); ++k)
        if (in.GetKeyDown(static_cast<Key>(k))) next += static_cast<char>('0' + (k - static_cast<int>(Key::Num0)));
    if (contentType == ContentType::Standard) {
        for (int k = static_cast<int>(Key::A); k <= static_cast<int>(Key::Z); ++k)
            if (in.GetKeyDown(static_cast<Key>(k))) next += static_cast<char>('a' + (k - static_cast<int>(Key::A)));
        if (in.GetKeyDown(Key::Space)) next += ' ';
    }
    SetText(std::move(next));
}

void InputField::OnLayout() {
    // The caret shows for the first 0.53 s of every 1.06 s: at time 1.2 the remainder is 0.14, so
    // it is visible. The text is rebuilt only when that state flips.
    bool caret = focused_ && std::fmod(world().time().unscaledTime, 1.06) < 0.53;
    if (caret != caretShown_) Refresh();
}

void InputField::Refresh() {
    caretShown_ = focused_ && std::fmod(world().time().unscaledTime, 1.06) < 0.53;
    // The caret is added to the displayed copy only and never enters text_.
    if (Text* t = textComponent.get()) t->text = caretShown_ ? text_ + "|" : text_;
    if (Text* p = placeholder.get()) p->SetEnabled(text_.empty() && !focused_);
}

}  // namespace engine::ui
