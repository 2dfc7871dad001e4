#pragma once
// UiAction<Args...>: a multi-subscriber callback list (a button's onClick, an input field's
// onEndEdit). Listeners run in the order they were added. Adding or removing listeners from
// inside a listener is safe: the change applies from the next Invoke.
//
//   int id = button.onClick.AddListener([] { Log::Info("clicked"); });
//   button.onClick.RemoveListener(id);   // or RemoveAllListeners()
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <class... Args>
class UiAction {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener (never 0). An empty function is ignored (returns 0).
    int AddListener(Listener listener) {
        if (!listener) return 0;
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners_)
            if (l.id == id) l.id = 0;  // swept after the current Invoke
        if (depth_ == 0) Sweep();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.id = 0;
        if (depth_ == 0) Sweep();
    }
    int listenerCount() const {
        int n = 0;
        for (auto& l : listeners_) n += l.id != 0;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        // Listeners added during this call are not run now (index bound fixed up front).
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count; ++i)
            if (listeners_[i].id != 0) {
                Listener fn = listeners_[i].fn;  // the list may grow while it runs
                fn(args...);
            }
        if (--depth_ == 0) Sweep();
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    void Sweep() { std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; }); }

    std::vector<Entry> listeners_;
    int lastId_ = 0;
    int depth_ = 0;
};

}  // namespace engine::ui
