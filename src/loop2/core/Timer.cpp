/*
 * Update advances the timer's own clock from up-time differences and then raises the tick lists,
 * so listeners already see the new Time and DeltaTime.
 */
#include "loop2/core/Timer.h"

#include "engine/core/World.h"

namespace Game::Core {

namespace {
// Rounds down, also below zero, where plain division would put -500 and 500 in the same second:
// 1999 gives 1, -500 gives -1.
int64_t WholeSeconds(int64_t ms) { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); }
}  // namespace

void Timer::OnCreate() {
    _lastMilliseconds = world().clock().UptimeMilliseconds();
    _lastTime = static_cast<float>(_lastMilliseconds) / 1000.0f;
}

void Timer::Update() {
    const int64_t nowMs = world().clock().UptimeMilliseconds();
    const float d = static_cast<float>(nowMs - _lastMilliseconds) / 1000.0f;
    _unscaledTime += d;
    const int64_t previousMs = _lastMilliseconds;
    _lastMilliseconds = nowMs;
    _lastTime = static_cast<float>(nowMs) / 1000.0f;
    _deltaTime = d * _scaleTime;
    _time += _deltaTime;
    _tickListener.Invoke();
    if (WholeSeconds(nowMs) > WholeSeconds(previousMs)) _oneSecondTickListener.Invoke();
}

void Timer::LateUpdate() { _postTickListener.Invoke(); }

float Timer::time() {
    return engine::World::HasCurrent() ? static_cast<float>(engine::World::Current().time().time) : 0.0f;
}

}  // namespace Game::Core
