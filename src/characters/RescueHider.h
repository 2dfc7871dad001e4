#pragma once
// RescueHider: a component that templates and scenes may carry. Its per-frame routine is
// empty (so it does not override Update and costs nothing per frame); rescues are done by
// Hider::CheckRescueHiders.
#include "engine/core/Component.h"

class RescueHider : public engine::Component {};
