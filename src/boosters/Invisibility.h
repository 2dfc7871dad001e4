#pragma once
// Invisibility: a hider takes another look and cannot be caught for a while; it can still
// be heard and chased. A singleton component; its sequences run on itself.
#include <memory>

#include "boosters/BoosterBase.h"
#include "engine/core/Ref.h"
#include "engine/core/SingletonComponent.h"
#include "engine/sequence/Sequence.h"

namespace engine::render { class Material; }
class Hider;

class Invisibility : public engine::SingletonComponent<Invisibility>, public BoosterBase {
public:
    float duration = 5.0f;  // seconds
    // The look of an invisible hider (slot 0 of its first body renderer); a translucent
    // default is made when the scene sets none.
    std::shared_ptr<engine::render::Material> material;

    // Starts MakeHiderInvisibleForSeconds(hider, duration) on this booster.
    void ApplyToTarget(Hider& hider);
    // Saves slot 0 of the hider's first body renderer, puts `material` there and clears
    // canBeCaught; after `seconds` puts the saved material back and sets canBeCaught. A run
    // started during another saves the other's look as the one to restore.
    engine::Sequence MakeHiderInvisibleForSeconds(engine::Ref<Hider> hider, float seconds);
    // Stops every running invisibility sequence; nothing is restored (the level's characters
    // are destroyed right after).
    void Stop();

    void OnCreate() override;
    void OnDestroy() override;
};
