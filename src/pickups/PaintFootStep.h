#pragma once
// PaintFootStep: a marker that scenes may carry on footprint objects; no data, no behaviour.
#include "engine/core/Component.h"

class PaintFootStep : public engine::Component {};
