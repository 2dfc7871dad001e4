#pragma once
// ActionExtentions::SafeInvoke: call a callback only if it is set.
//
//   SafeInvoke(onClose);                              // nothing when onClose is empty
//   SafeInvoke(onScore, 10);                          // up to four arguments
//   SafeInvoke(onScore, 10, Utils::Action<const std::exception&>(report));
//                                                     // a std::exception thrown by the callback
//                                                     // goes to the handler instead (up to three
//                                                     // arguments); anything else propagates
// The handler form catches std::exception and its subclasses only; a thrown object of another
// type propagates unchanged. An empty handler swallows the exception.
#include <exception>
#include <type_traits>
#include <utility>

#include "loop2/utils/Action.h"

namespace Utils {

using ExceptionHandler = Action<const std::exception&>;

struct ActionExtentions {
    template <class... A>
    static void SafeInvoke(const Action<A...>& callback, std::type_identity_t<A>... args) {
        static_assert(sizeof...(A) <= 4, "callbacks take at most four arguments");
        if (callback) callback(args...);
    }

    // The guarded family, zero to three arguments, the handler last.
    static void SafeInvoke(const Action<>& callback, const ExceptionHandler& onException) {
        Guarded(callback, onException);
    }
    template <class A1>
    static void SafeInvoke(const Action<A1>& callback, std::type_identity_t<A1> a1,
                           const ExceptionHandler& onException) {
        Guarded(callback, onException, a1);
    }
    template <class A1, class A2>
    static void SafeInvoke(const Action<A1, A2>& callback, std::type_identity_t<A1> a1,
                           std::type_identity_t<A2> a2, const ExceptionHandler& onException) {
        Guarded(callback, onException, a1, a2);
    }
    template <class A1, class A2, class A3>
    static void SafeInvoke(const Action<A1, A2, A3>& callback, std::type_identity_t<A1> a1,
                           std::type_identity_t<A2> a2, std::type_identity_t<A3> a3,
                           const ExceptionHandler& onException) {
        Guarded(callback, onException, a1, a2, a3);
    }

private:
    template <class... A, class... V>
    static void Guarded(const Action<A...>& callback, const ExceptionHandler& onException, V&... args) {
        if (!callback) return;
        try {
            callback(args...);
        } catch (const std::exception& e) {
            if (onException) onException(e);
        }
    }
};

// Free-function spelling: Utils::SafeInvoke(callback, args...[, onException]).
template <class... T>
auto SafeInvoke(T&&... args) -> decltype(ActionExtentions::SafeInvoke(std::forward<T>(args)...)) {
    ActionExtentions::SafeInvoke(std::forward<T>(args)...);
}

}  // namespace Utils
