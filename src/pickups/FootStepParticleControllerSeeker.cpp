/*
 * Answers the land check from the seeker; false without one.
 */
#include "pickups/FootStepParticleControllerSeeker.h"

#include "characters/Seeker.h"

bool FootStepParticleControllerSeeker::IsOnLand() const {
    const Seeker* s = seeker.get();
    return s && s->isOnLand;
}
