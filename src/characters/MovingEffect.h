#pragma once
// MovingEffect: the puff that marks a hider starting to run: smoke on land, a wave in water.
// Either reference may be empty.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::fx { class ParticleSystem; }

class MovingEffect : public engine::Component {
public:
    engine::Ref<engine::fx::ParticleSystem> particleWave;
    engine::Ref<engine::fx::ParticleSystem> particleSmoke;

    // Plays particleSmoke when onLand, else particleWave.
    void OnStartMove(bool onLand);
};
