#pragma once
// Game::Core::Mediator<T>: drives a view or level object of type T while a state is active.
// Mediator<> is the common base (a play state keeps a list of them and unmediates them all).
//
//   class RadarHudMediator : public Game::Core::Mediator<GameHud> {
//       void Show() override { _timer->TICK += ...; _view->radar.SetActive(true); }
//       void Hide() override { _timer->TICK -= ...; }   // undoes exactly what Show did
//   };
//   mediator.Mediate(hud);   // stores the view, then Show()
//   mediator.Unmediate();    // Hide(), then forgets the view
// The view must outlive the mediation; a view that is an engine object is held as a Ref.
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "loop2/injection/Injectable.h"

namespace Game::Core {

template <class T = void>
class Mediator;

template <>
class Mediator<void> : public Injection::Injectable {
public:
    ~Mediator() override = default;
    virtual void Unmediate() = 0;
};

template <class T>
class Mediator : public Mediator<void> {
public:
    using ViewHandle = std::conditional_t<std::is_base_of_v<engine::Object, T>, engine::Ref<T>, T*>;

    void Mediate(T& view) {
        _view = ViewHandle(&view);
        Show();
    }
    void Unmediate() override {
        Hide();
        _view = ViewHandle();
    }

protected:
    virtual void Show() = 0;
    virtual void Hide() = 0;

    ViewHandle _view{};
};

}  // namespace Game::Core
