#pragma once
// CharacterTrigger: a marker that templates and scenes may carry; it has no data and no
// behaviour, and nothing depends on it.
#include "engine/core/Component.h"

class CharacterTrigger : public engine::Component {};
