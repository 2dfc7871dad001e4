#pragma once
// loop2/core (namespace Game::Core): the framework pieces the second loop is built from.
//
// What it does
//   - OneListener<Args...> / Event<Args...>: callback lists that stay consistent while
//     callbacks subscribe and unsubscribe during a call (placeholders, compacted afterwards).
//   - Timer: the loop's tick source on the device up-time clock, with its own time scale:
//     TICK every frame, ONE_SECOND_TICK when the clock's whole second moves on, POST_TICK
//     after all per-frame updates.
//   - State and StateManager<T>: one current state, injected before it is initialised,
//     logged as "Change state <name>", announced through CHANGE_STATE.
//   - Mediator<T>: Show/Hide of a view while a state is active.
//   - ComponentPoolFactory: pooled copies of a template scene object.
//   - Log: the loop's log facade (Info, Exception).
// What it does not
//   - No game rules; no lookups: collaborators arrive by injection (loop2/injection).
//   - Nothing here is thread-safe; everything runs on the main thread.
//
//   auto& timer = loop.AddComponent<Game::Core::Timer>();
//   timer.TICK += Utils::Action<>::Bind<&Coins::OnTick>(&coins);
//   Game::Core::OneListener<int> scored;
//   scored.Add(Utils::Action<int>([](int n) { total += n; }));
//   scored.Invoke(10);
#include "loop2/core/ComponentPoolFactory.h"
#include "loop2/core/IComponentPoolFactory.h"
#include "loop2/core/Log.h"
#include "loop2/core/Mediator.h"
#include "loop2/core/OneListener.h"
#include "loop2/core/State.h"
#include "loop2/core/StateManager.h"
#include "loop2/core/Timer.h"
