#pragma once
// Ref<T>: a weak handle to a scene object or component. It reads as empty once its target is
// destroyed (at the end of the frame in which Destroy was called), so code can ask "if it
// still exists" without holding raw pointers across frames.
//
//   Ref<Door> target = door;            // from a T*
//   if (target) target->Open();         // empty after the door's object is destroyed
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), life_(target ? target->lifetime() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    // The target, or nullptr once it is destroyed.
    T* get() const { return (life_ && life_->alive) ? target_ : nullptr; }
    T* operator->() const {
        assert(get() && "Ref used after its target was destroyed; test it first");
        return get();
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }

    void Reset() { *this = Ref(); }

    // A handle of another type to the same target, empty if the target is not a U.
    template <class U>
    Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(get())); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* target_ = nullptr;
    std::shared_ptr<Lifetime> life_;
};

}  // namespace engine
