#pragma once
// Utils::Action<Args...>: a comparable callback reference, the callback type of the second
// loop's listener lists and events.
//
// Two actions are equal when they call the same function on the same target, so an object
// that subscribes the same member function twice holds one entry, and removing it with a
// freshly bound action finds it:
//   timer.TICK += Utils::Action<>::Bind<&Hud::OnTick>(this);
//   timer.TICK -= Utils::Action<>::Bind<&Hud::OnTick>(this);
// A lambda is copied into shared storage: every action built from a lambda is distinct, and
// its copies are equal to it (keep a copy to remove it later).
// Calling allocates nothing; building from a lambda allocates once.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace Utils {

template <class... Args>
class Action {
public:
    Action() = default;
    Action(std::nullptr_t) {}
    // A free function (or a captureless lambda converted to one).
    Action(void (*function)(Args...)) : function_(function), thunk_(function ? &CallFunction : nullptr) {}
    // Any other callable, copied into shared storage owned by this action and its copies.
    template <class F,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Action> &&
                                       !std::is_convertible_v<F, void (*)(Args...)> &&
                                       std::is_invocable_v<std::decay_t<F>&, Args...>>>
    Action(F&& callable) {
        auto owned = std::make_shared<std::decay_t<F>>(std::forward<F>(callable));
        target_ = owned.get();
        owner_ = std::move(owned);
        thunk_ = &CallOwned<std::decay_t<F>>;
    }

    // A member function of an object; the object must outlive every list holding the action.
    template <auto Method, class C>
    static Action Bind(C* object) {
        Action a;
        if (!object) return a;
        a.target_ = const_cast<void*>(static_cast<const void*>(object));
        a.thunk_ = &CallMember<Method, C>;
        return a;
    }

    explicit operator bool() const { return thunk_ != nullptr; }
    void operator()(Args... args) const { thunk_(*this, args...); }

    friend bool operator==(const Action& a, const Action& b) {
        return a.thunk_ == b.thunk_ && a.target_ == b.target_ && a.function_ == b.function_;
    }

private:
    using Thunk = void (*)(const Action&, Args...);

    static void CallFunction(const Action& a, Args... args) { a.function_(args...); }
    template <class F>
    static void CallOwned(const Action& a, Args... args) { (*static_cast<F*>(a.target_))(args...); }
    template <auto Method, class C>
    static void CallMember(const Action& a, Args... args) { (static_cast<C*>(a.target_)->*Method)(args...); }

    void* target_ = nullptr;
    void (*function_)(Args...) = nullptr;
    Thunk thunk_ = nullptr;
    std::shared_ptr<void> owner_;  // keeps a copied lambda alive
};

}  // namespace Utils
