#pragma once
// Game::Core::Timer: the tick source of the second loop (a component; one per running loop).
//
//   auto& timer = loopObject.AddComponent<Game::Core::Timer>();
//   timer.TICK += Utils::Action<>::Bind<&Coins::OnTick>(this);          // every frame
//   timer.ONE_SECOND_TICK += Utils::Action<>::Bind<&Play::OnSecond>(this);
//   timer.POST_TICK += ...;                                             // after all updates
//
// Its clock is the device up-time counter (engine::World::clock(), milliseconds), not the
// engine's game clock: it ignores the engine's pauses and time scale and has its own.
// Update (the frame's update hook): d = clock now - clock at the previous update; unscaled
// time += d; DeltaTime = d x TimeScale; Time += DeltaTime; raise TICK; then raise
// ONE_SECOND_TICK if the whole second of the clock moved on since the previous update (at most
// once per frame, also after a frame longer than a second). LateUpdate raises POST_TICK.
// Differences are taken on the integer milliseconds, so long device up-times keep full
// precision. The timer has no stop and never clears its lists: subscribers remove themselves.
#include <cstdint>

#include "engine/core/Component.h"
#include "loop2/core/OneListener.h"

namespace Game::Core {

class Timer : public engine::Component {
    OneListener<> _tickListener;
    OneListener<> _postTickListener;
    OneListener<> _oneSecondTickListener;

public:
    Event<> TICK{_tickListener};
    Event<> POST_TICK{_postTickListener};
    Event<> ONE_SECOND_TICK{_oneSecondTickListener};

    void OnCreate() override;
    void Update() override;
    void LateUpdate() override;

    // Scaled seconds accumulated since creation.
    float Time() const { return _time; }
    // Scaled length of the last frame in seconds.
    float DeltaTime() const { return _deltaTime; }
    // Real seconds accumulated since creation.
    float UnscaladeTime() const { return _unscaledTime; }
    float TimeScale() const { return _scaleTime; }
    // Stores the larger of 0 and the value.
    void SetTimeScale(float value) { _scaleTime = value > 0.0f ? value : 0.0f; }

    // The engine's game clock in seconds (scaled time since the current world started).
    static float time();

private:
    float _unscaledTime = 0.0f;
    float _lastTime = 0.0f;  // clock at the previous update, seconds
    float _deltaTime = 0.0f;
    float _scaleTime = 1.0f;
    float _time = 0.0f;
    int64_t _lastMilliseconds = 0;
};

}  // namespace Game::Core
