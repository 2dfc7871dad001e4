#pragma once
// AttachGameFlowReport: writes the match driver's events into the run report
// (core/RunReport.h), one line each, at the moment the driver raises them:
//   level_loaded {level, template, position}   match_start {mode, level}
//   caught {hider}   released {hider, rescuer}   coins {value, balance}
//   match_end {mode, level, result, caught, rescued, coins, seconds (rounded to 0.01)}
// Attach it right after the scene is built, before anything else listens to OnMatchEnd, so a
// decided match writes match_end before what other listeners do with it.
//
//   GameFlow* flow = BuildGameScene(world, sceneOptions, &errors);
//   if (flow) AttachGameFlowReport(*flow);
class GameFlow;

void AttachGameFlowReport(GameFlow& flow);
