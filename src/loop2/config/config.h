#pragma once
// loop2/config: the second loop's tuning table (GameConfig, GameParam) and progress model
// (GameModel). See GameConfig.h and GameModel.h for the manuals.
#include "loop2/config/GameConfig.h"
#include "loop2/config/GameModel.h"
#include "loop2/config/GameParam.h"
