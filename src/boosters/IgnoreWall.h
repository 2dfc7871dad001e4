#pragma once
// IgnoreWall: a character takes another look and passes through walls and doors for a
// while. A singleton component; its sequences run on itself.
//
// Passing is the global collision setting of two layer pairs: the character object's layer
// with "Wall" and its mainCollider object's layer with "Door" ("Player"/"Wall" and
// "PlayerTrigger"/"Door" for the player's character). Queries with an explicit mask (the
// seeker's catch test) still see walls. The pairs are held, not just switched: overlapping
// runs keep them off until the last one ends, and a stopped run, or the booster's end, puts
// them back as they were, so the next level's player never walks through walls.
#include <memory>

#include "boosters/BoosterBase.h"
#include "engine/core/Ref.h"
#include "engine/core/SingletonComponent.h"
#include "engine/sequence/Sequence.h"

namespace engine::render { class Material; }
class Hider;
class Seeker;

class IgnoreWall : public engine::SingletonComponent<IgnoreWall>, public BoosterBase {
public:
    float duration = 5.0f;  // seconds; a scene setting
    // The look of a wall-passing character; a translucent default is made when the scene
    // sets none.
    std::shared_ptr<engine::render::Material> material;

    // Start MakeHiderInvisibleForSeconds(character, duration) on this booster.
    void ApplyToTarget(Hider& hider);
    void ApplyToTarget(Seeker& seeker);
    // The wall-passing sequence (the operation carries this name on this booster too).
    // Hider: every slot of its first body renderer takes `material`; seeker: slot 0 of every
    // renderer of its list. After `seconds` the pairs go back and the saved materials return.
    engine::Sequence MakeHiderInvisibleForSeconds(engine::Ref<Hider> hider, float seconds);
    engine::Sequence MakeHiderInvisibleForSeconds(engine::Ref<Seeker> seeker, float seconds);
    // Stops every running wall-passing sequence. Materials are not restored (the level's
    // characters are destroyed right after); the layer pairs of every stopped run are.
    void Stop();

    void OnCreate() override;
    void OnDestroy() override;
};
