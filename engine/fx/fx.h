#pragma once
// engine/fx: particle effects.
//
// What it does: ParticleSystem components (play, stop with or without children and with or
// without clearing, emit one particle with position, rotation, lifetime, colour, size and
// velocity, alive test, emission rate and bursts, lifetime, start speed/size/colour, gravity,
// drag, size and colour over life, local or world simulation, a particle limit), drawn as
// camera-facing quads or flat decals through the renderer. ParticleSystemManager simulates
// and draws them. The looks of a game's effects (settings of these fields) are the game's.
// What it does not: collisions, sub-emitters, trails, noise fields, mesh particles, sorting
// of particles within a system (soft, transparent sprites hide it).
// Cost: per frame, one pass over the particles; one dynamic mesh and one draw per visible
// system on GL; nothing drawn on the null back end.
//
//   auto& puff = hero.AddComponentWith<fx::ParticleSystem>([](fx::ParticleSystem& ps) {
//       ps.looping = false;
//       ps.rateOverTime = 0.0f;
//       ps.bursts = {{0.0f, 12, 1, 0.01f}};              // twelve at once
//       ps.playOnAwake = false;
//   });
//   puff.Play();                                     // a burst at the next frame
//   steps.Emit({.position = feet, .rotation3D = Vec3(90, 0, 360 - heading), .startLifetime = 2});
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemManager.h"
