#include "ui/ToastMessage.h"

#include "engine/core/Log.h"

void ToastMessage::Show(const std::string& text) {
    last_ = text;
    ++count_;
    engine::Log::Info("{}", text);
}
