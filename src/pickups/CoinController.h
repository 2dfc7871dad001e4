#pragma once
// CoinController: a coin lying in the level. Its pivot spins at 100 degrees per second; the
// first collider tagged "Hider" or "Seeker" whose rigid body carries a Character collects it:
// the idle effect stops, the trigger is disabled, the pivot hidden, the collected effect and
// sound play, then the class-wide CoinCollectedEvent is raised with the character and the
// coin. The coin pays nobody itself: the match driver counts it for the player's character
// only. A collected coin stays collected for the rest of the level. References may be empty.
//
//   CoinController::CoinCollectedEvent.Attach(*this, [this](Character& c, CoinController& coin) {
//       OnCoinCollected(c, coin.value); });
#include "core/Event.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
namespace audio { class AudioSource; }
namespace fx { class ParticleSystem; }
namespace physics { class Collider; }
}  // namespace engine

class Character;

class CoinController : public engine::Component {
public:
    int value = 1;  // coins this coin is worth
    engine::Ref<engine::physics::Collider> collider;
    engine::Ref<engine::SceneObject> pivot;
    engine::Ref<engine::audio::AudioSource> audioSourceCollected;
    engine::Ref<engine::fx::ParticleSystem> particleNormal;
    engine::Ref<engine::fx::ParticleSystem> particleCollected;

    // Raised on every collection. Attach with an owner so a destroyed subscriber drops out.
    static inline Event<Character&, CoinController&> CoinCollectedEvent;

    static constexpr float kSpinDegreesPerSecond = 100.0f;

    // Collected and not yet back (never, within a level).
    bool collected() const { return collected_; }

    void Update() override;
    void OnTriggerEnter(engine::physics::Collider& other) override;

private:
    bool collected_ = false;
};
