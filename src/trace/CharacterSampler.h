#pragma once
// SampleCharacter: one CharacterSample of a live character (pose, state, boosters, skin),
// shared by the --trace writer and the in-memory replay recorder. The speed is left 0: each
// caller knows its own previous sample.
#include <cstdint>

#include "trace/TraceRecord.h"

class Character;

CharacterSample SampleCharacter(const Character& character, int8_t id, float time);
