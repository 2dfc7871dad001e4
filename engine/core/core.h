#pragma once
// engine/core: the scene model and the frame loop.
//
// What it does: scene objects with transforms and components (World, Scene, SceneObject,
// Component, Transform), weak handles (Ref), templates (Template), the frame loop with
// fixed physics steps (World::Tick), game and real time (Time), a seeded generator (Random),
// injectable device and wall clocks (Clock), the diagnostic log (Log), single-instance
// components (SingletonComponent), timed sequences (engine/sequence, run by the World).
// What it does not: physics, navigation, drawing, sound, screens: those are systems in their
// own modules that subscribe to the World's frame phases.
//
//   engine::World world({.seed = 7});
//   auto& hero = world.CreateObject("Hero");
//   hero.AddComponent<Spinner>();          // a Component with an Update
//   for (int i = 0; i < 60; ++i) world.Tick(1.0f / 60);
//   engine::Destroy(hero);                 // gone at the end of the next frame
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingletonComponent.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
