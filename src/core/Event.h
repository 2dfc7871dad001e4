#pragma once
// Event<Args...>: a multi-subscriber callback list (the characters' OnGetCaught, OnStartGame,
// ...). Subscribers attach in their setup and detach when destroyed. A handler attached with
// an owner object is skipped (and dropped) once that owner is destroyed, so a subscriber that
// died without detaching is never called.
//
//   int id = hider.OnGetCaught.Attach(*this, [this](Hider& h) { OnHiderGetCaught(h); });
//   hider.OnGetCaught.Invoke(hider);      // every live handler, in attach order
//   hider.OnGetCaught.Detach(id);         // or DetachAll(*this)
//
// Handlers may attach or detach during Invoke: a handler attached then is first called by the
// next Invoke; one detached then is not called again. Main thread only.
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Object.h"

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Returns an id (> 0) for Detach. An empty handler is ignored (returns 0).
    int Attach(Handler handler) { return Add(std::move(handler), nullptr); }
    // As Attach; the handler lives no longer than owner and DetachAll(owner) removes it.
    int Attach(const engine::Object& owner, Handler handler) { return Add(std::move(handler), &owner); }
    // Unknown or already removed ids are ignored.
    void Detach(int id) {
        for (Slot& s : slots_)
            if (s.id == id) s.removed = true;
        Compact();
    }
    void DetachAll(const engine::Object& owner) {
        for (Slot& s : slots_)
            if (s.owner == &owner) s.removed = true;
        Compact();
    }
    void Clear() {
        for (Slot& s : slots_) s.removed = true;
        Compact();
    }

    // Calls every live handler in attach order.
    void Invoke(Args... args) {
        ++depth_;
        const size_t n = slots_.size();  // a deque keeps elements in place while handlers attach
        for (size_t i = 0; i < n; ++i) {
            Slot& s = slots_[i];
            if (!Live(s)) { s.removed = true; continue; }
            s.fn(args...);
        }
        --depth_;
        Compact();
    }

    // Live handlers (owners not yet destroyed).
    int count() const {
        int n = 0;
        for (const Slot& s : slots_)
            if (Live(s)) ++n;
        return n;
    }

private:
    struct Slot {
        int id;
        Handler fn;
        const engine::Object* owner;            // compared only, never dereferenced after death
        std::weak_ptr<engine::Lifetime> life;
        bool removed = false;
    };

    static bool Live(const Slot& s) {
        if (s.removed) return false;
        if (!s.owner) return true;
        auto life = s.life.lock();
        return life && life->alive;
    }
    int Add(Handler handler, const engine::Object* owner) {
        if (!handler) return 0;
        Slot s{++lastId_, std::move(handler), owner, {}, false};
        if (owner) s.life = owner->lifetime();
        slots_.push_back(std::move(s));
        return lastId_;
    }
    void Compact() {
        if (depth_ > 0) return;
        std::erase_if(slots_, [](const Slot& s) { return s.removed; });
    }

    std::deque<Slot> slots_;
    int lastId_ = 0;
    int depth_ = 0;
};
