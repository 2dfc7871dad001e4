#pragma once
// Game::UI::TimeCounterColors: the colours of the match clock: regular, and in the last ten
// seconds green (the player hides: the end is near and good) or pink (the player seeks).
#include "engine/render/Color.h"

namespace Game::UI {

struct TimeCounterColors {
    engine::render::Color regular{1.0f, 1.0f, 1.0f, 1.0f};
    engine::render::Color green{0.35f, 0.9f, 0.45f, 1.0f};
    engine::render::Color pink{1.0f, 0.4f, 0.7f, 1.0f};
};

}  // namespace Game::UI
