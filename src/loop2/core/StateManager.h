#pragma once
// Game::Core::StateManager<T>: runs one current state of type T (derived from State).
//
//   GameStateManager states;                       // a StateManager<GameState>
//   context.Install(states); context.ApplyInstall(); // gives it its _injector
//   states.SwitchToState<GameLoadState>();         // one cached instance per type, re-injected
//   states.SwitchToState(std::make_unique<GameUnloadState>());  // a fresh instance
//   states.CHANGE_STATE += Utils::Action<GameState&>::Bind<&Hud::OnState>(hud);
//
// A switch injects the new state, then: disposes the current one, makes the new one current,
// logs "Change state <name>", initialises it and raises CHANGE_STATE with it. Switching to the
// state that is already current disposes and initialises it again.
// Ownership: states reached by type live as long as the manager; a state handed over as a
// unique_ptr lives until one switch after it was left (so a state may switch away from within
// its own handlers); a state passed by reference stays the caller's.
// Dispose() disposes the current state and clears it; the cache and subscribers stay.
#include <memory>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "loop2/core/Log.h"
#include "loop2/core/OneListener.h"
#include "loop2/core/State.h"
#include "loop2/injection/Injector.h"

namespace Game::Core {

template <class T>
class StateManager : public Injection::Injectable {
    static_assert(std::is_base_of_v<State, T>, "a state manager runs states");

    OneListener<T&> _onChangeState;

public:
    // Raised after each change with the new state.
    Event<T&> CHANGE_STATE{_onChangeState};

    StateManager() { _statesMap.reserve(10); }
    ~StateManager() override = default;
    StateManager(const StateManager&) = delete;
    StateManager& operator=(const StateManager&) = delete;

    // The given state becomes current; the caller keeps it alive while it is current.
    void SwitchToState(T& state) {
        SwitchGuard guard(*this);
        InjectState(state);
        RetireOwned();
        SetCurrent(state);
    }
    // The given state becomes current; the manager keeps it. Null is refused with a log line.
    void SwitchToState(std::unique_ptr<T> state) {
        if (!state) {
            engine::Log::Warn("StateManager.SwitchToState: no state given; pass the state to switch to");
            return;
        }
        SwitchGuard guard(*this);
        T& ref = *state;
        InjectState(ref);
        RetireOwned();
        _owned = std::move(state);
        SetCurrent(ref);
    }
    // The one instance of S (created on first use with its default constructor) becomes
    // current, injected anew every time. Returns it.
    template <class S>
    S& SwitchToState() {
        static_assert(std::is_base_of_v<T, S>, "S must be a state of this manager");
        SwitchGuard guard(*this);
        auto& slot = _statesMap[std::type_index(typeid(S))];
        if (!slot) slot = std::make_unique<S>();
        S& state = static_cast<S&>(*slot);
        InjectState(state);
        RetireOwned();
        SetCurrent(state);
        return state;
    }

    virtual void Dispose() {
        if (_state) _state->Dispose();
        _state = nullptr;
        RetireOwned();
    }

    // The current state, or null.
    virtual T* Current() const { return _state; }

protected:
    virtual void SetCurrent(T& value) {
        if (_state) _state->Dispose();
        _state = &value;
        Log::Info("Change state " + value.ToString());
        value.Initialize();
        _onChangeState.Invoke(value);
    }

    Injection::Injector* _injector = nullptr;

private:
    struct SwitchGuard {
        explicit SwitchGuard(StateManager& m) : manager(m) {
            if (manager._switchDepth++ == 0) manager._retired.clear();
        }
        ~SwitchGuard() { --manager._switchDepth; }
        StateManager& manager;
    };

    void InjectState(T& state) {
        if (_injector)
            _injector->Inject(state);
        else
            engine::Log::Warn("StateManager: no injector; install the manager in a context and ApplyInstall");
    }
    void RetireOwned() {
        if (_owned) _retired.push_back(std::move(_owned));
    }

    std::unordered_map<std::type_index, std::unique_ptr<T>> _statesMap;
    T* _state = nullptr;
    std::unique_ptr<T> _owned;                 // the current state, when handed over
    std::vector<std::unique_ptr<T>> _retired;  // left states kept until the next outer switch
    int _switchDepth = 0;

    INJECT_FIELDS(StateManager, Injection::Injectable, INJECT_PROTECTED(_injector))
};

}  // namespace Game::Core
