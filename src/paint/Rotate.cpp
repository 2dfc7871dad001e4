/*
 * Keeps its own copy of the angles and overwrites the transform's rotation every frame.
 */
#include "paint/Rotate.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

void Rotate::Start() { angle = transform().eulerAngles(); }

void Rotate::Update() {
    angle.y += kDegreesPerSecond * world().time().deltaTime;
    transform().SetEulerAngles(angle);
}
