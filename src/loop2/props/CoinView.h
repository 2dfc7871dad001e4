#pragma once
// Game::CoinView: a collectable coin. While the component is enabled the coin is not collected
// yet and spins by 1 degree about each local axis every frame (per frame, not per second).
// Collect() disables it, shakes its scale for _shakeScaleDuration and then shrinks it to zero
// over _hideScaleDuration; the object stays in the scene at scale zero.
//
//   auto& coin = world.CreateObject("Coin").AddComponent<Game::CoinView>();
//   if (coin.enabled()) { coin.Collect(); gameManager.CollectCoin(unit, coin.Value); }
#include <cstdint>

#include "engine/core/Component.h"

namespace Game {

class CoinView : public engine::Component {
public:
    // Coins it is worth.
    int32_t Value = 1;
    // Seconds of the scale shake, then of the shrink to zero.
    float _shakeScaleDuration = 1.0f;
    float _hideScaleDuration = 0.25f;

    // Not collected yet (the component's enabled flag).
    bool IsCollectable() const { return enabled(); }
    // Marks the coin collected and plays its disappearance. A second call does nothing.
    void Collect();

    void Update() override;
};

}  // namespace Game
