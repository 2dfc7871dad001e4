#pragma once
// FootStepParticleControllerSeeker: the seeker's footprint controller; the same as the
// hider's (FootStepParticleController.h) but it reads the seeker's on-land flag.
#include "pickups/FootStepParticleController.h"

class Seeker;

class FootStepParticleControllerSeeker : public FootStepParticleControllerBase {
public:
    engine::Ref<Seeker> seeker;

protected:
    bool IsOnLand() const override;
};
