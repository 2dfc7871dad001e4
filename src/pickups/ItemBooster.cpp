/*
 * A touch must pass three tests: the pickup is not yet taken, the character is the player's, and
 * the booster accepts it. Apply starts the booster, and its result decides whether the pickup is
 * used up. Only then is the flag set, the effect played, and the collider and visual switched off.
 */
#include "pickups/ItemBooster.h"

#include "boosters/Boosters.h"
#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "control/HiderPlayerController.h"
#include "control/SeekerPlayerControler.h"
#include "engine/fx/ParticleSystem.h"
#include "pickups/PickupContact.h"

void ItemBooster::OnTriggerEnter(engine::physics::Collider& other) {
    if (picked_) return;
    Character* character = CharacterBehind(other);
    if (!character || !character->isPlayer) return;
    // Comes before picked_ is set, so a refused touch leaves the pickup ready for a later one.
    if (!Apply(*character)) return;

    picked_ = true;
    if (auto* p = particleSystemOnPick.get()) p->Play();
    if (auto* c = collider.get()) {
        if (&c->gameObject() == &gameObject()) c->SetEnabled(false);
        else c->gameObject().SetActive(false);
    }
    if (auto* v = visual.get()) v->SetActive(false);
}

bool ItemBooster::Apply(Character& character) {
    auto* hider = dynamic_cast<Hider*>(&character);
    auto* seeker = dynamic_cast<Seeker*>(&character);
    switch (type) {
        case Type::Invisible:
            if (!hider) return false;  // invisibility means nothing for a seeker
            Invisibility::Instance().ApplyToTarget(*hider);
            return true;
        case Type::IgnoreWall:
            if (hider) IgnoreWall::Instance().ApplyToTarget(*hider);
            else if (seeker) IgnoreWall::Instance().ApplyToTarget(*seeker);
            else return false;
            return true;
        case Type::SpeedUp:
            if (hider) {
                if (auto* c = hider->gameObject().GetComponent<HiderPlayerController>()) {
                    SpeedBooster::Instance().SetTarget(*c);
                    return true;
                }
            } else if (seeker) {
                if (auto* c = seeker->gameObject().GetComponent<SeekerPlayerControler>()) {
                    SpeedBooster::Instance().SetTarget(*c);
                    return true;
                }
            }
            // Reached when the character has no matching player controller; the pickup then stays.
            return false;
    }
    // A type outside the enum, such as 3, starts nothing and leaves the pickup in place.
    return false;
}
