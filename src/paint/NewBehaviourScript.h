#pragma once
// NewBehaviourScript: a placeholder component scenes may carry; it has no behaviour.
#include "engine/core/Component.h"

class NewBehaviourScript : public engine::Component {};
