#pragma once
// loop2/injection (namespace Injection): the service container and field injection of the
// second loop.
//
// What it does
//   - Context: one object per exact run-time type; child contexts start as copies.
//   - Injector: fills the marked fields of an object from its context.
//   - The injection mark: INJECT_FIELDS / INJECT_PRIVATE / INJECT_PROTECTED (Injectable.h),
//     a registration each class makes of its marked fields, in declaration order.
// What it does not
//   - No lookup by base class or interface, no constructor injection, no lifetime management
//     of installed objects beyond sharing a shared_ptr.
//   - Missing entries are errors (Utils::KeyNotFoundException naming the type), never nulls.
//
//   class Hud : public Injection::Injectable {
//       Game::Core::Timer* _timer = nullptr;
//       INJECT_FIELDS(Hud, Injection::Injectable, INJECT_PRIVATE(_timer))
//   };
//   Injection::Context context;  context.Install(timer, std::make_shared<Injection::Injector>(context));
//   context.Get<Injection::Injector>().Inject(hud);   // hud._timer == &timer
#include "loop2/injection/Context.h"
#include "loop2/injection/Injectable.h"
#include "loop2/injection/Injector.h"
