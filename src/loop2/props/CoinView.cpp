#include "loop2/props/CoinView.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace Game {

namespace {

// A fading scale shake: the local scale wanders around its start by up to `strength` per
// axis, changing direction `vibrato` times per second; each new direction is drawn within
// `randomness` degrees of the opposite of the previous one; the offset fades out to zero.
engine::tween::Tween ShakeScale(engine::Transform& t, float duration, float strength, int vibrato, float randomness) {
    engine::World& world = t.gameObject().world();
    const engine::Vec3 base = t.localScale();
    const int points = std::max(1, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
    auto offsets = std::make_shared<std::vector<engine::Vec3>>();
    offsets->reserve(static_cast<size_t>(points) + 2);
    offsets->push_back(engine::Vec3(0.0f));
    engine::Vec3 direction = glm::normalize(engine::Vec3(1.0f));
    for (int i = 0; i < points; ++i) {
        engine::Vec3 jitter = world.random().InsideUnitSphere() * (randomness / 180.0f);
        engine::Vec3 next = -direction + jitter;
        direction = glm::length(next) > 1e-4f ? glm::normalize(next) : -direction;
        const float fade = 1.0f - static_cast<float>(i) / static_cast<float>(points);
        offsets->push_back(direction * strength * fade);
    }
    offsets->push_back(engine::Vec3(0.0f));
    engine::Transform* target = &t;
    auto progress = std::make_shared<float>(0.0f);
    return engine::tween::To(
               [progress] { return *progress; },
               [progress, offsets, target, base](float p) {
                   *progress = p;
                   const float segments = static_cast<float>(offsets->size() - 1);
                   const float at = std::clamp(p, 0.0f, 1.0f) * segments;
                   const size_t i = std::min(static_cast<size_t>(at), offsets->size() - 2);
                   const float f = at - static_cast<float>(i);
                   target->SetLocalScale(base + (*offsets)[i] * (1.0f - f) + (*offsets)[i + 1] * f);
               },
               1.0f, duration)
        .SetEase(engine::tween::Ease::Linear)
        .SetTarget(t.gameObject());
}

}  // namespace

void CoinView::Update() { transform().Rotate({1.0f, 1.0f, 1.0f}); }

void CoinView::Collect() {
    if (!enabled()) return;
    SetEnabled(false);
    ShakeScale(transform(), _shakeScaleDuration, 1.0f, 10, 90.0f);
    engine::tween::Scale(transform(), 0.0f, _hideScaleDuration).SetDelay(_shakeScaleDuration);
}

}  // namespace Game
