#pragma once
// Demo: a marker component scenes may carry; it has no behaviour.
#include "engine/core/Component.h"

class Demo : public engine::Component {};
