#pragma once
// Game::Core::OneListener<Args...>: a callback list that stays consistent while its callbacks
// add or remove themselves (or others) during Invoke, and Event<Args...>, the subscribe-only
// face of such a list that an owner exposes.
//
// Rules:
//   - Add of a callback already present: nothing if it is the only live entry, otherwise it
//     moves to the end of the calling order. A callback is held once.
//   - Remove empties the callback's slot (a placeholder); Invoke compacts placeholders away
//     after a call in which the live count and the list length disagree.
//   - Invoke calls the live entries present when it started, in order; entries added during
//     the call wait for the next Invoke, entries removed before their turn are skipped.
//   - With no live entry Invoke returns at once and leaves placeholders where they are.
//   - Empty callbacks are ignored by Add, Remove and Contains.
// Invoke allocates nothing (compaction works in place).
//
//   OneListener<int> onScore;
//   onScore.Add(Utils::Action<int>::Bind<&Hud::OnScore>(hud));
//   onScore.Invoke(10);
#include <algorithm>
#include <cstdint>
#include <vector>

#include "loop2/utils/Action.h"

namespace Game::Core {

template <class TCallback>
class BaseOneListener {
public:
    void Add(const TCallback& callback) {
        if (!callback) return;
        auto it = std::find(_list.begin(), _list.end(), callback);
        if (it == _list.end()) {
            _list.push_back(callback);
            ++_count;
            return;
        }
        if (_count == 1) return;
        *it = TCallback();
        _list.push_back(callback);
    }

    void Remove(const TCallback& callback) {
        if (!callback) return;
        auto it = std::find(_list.begin(), _list.end(), callback);
        if (it == _list.end()) return;
        *it = TCallback();
        --_count;
    }

    void RemoveAll() {
        _list.clear();
        _count = 0;
    }

    bool Contains(const TCallback& callback) const {
        return callback && std::find(_list.begin(), _list.end(), callback) != _list.end();
    }

    // Live callbacks.
    int32_t Count() const { return _count; }

    // The list as it stands, placeholders (empty callbacks) included.
    auto begin() const { return _list.begin(); }
    auto end() const { return _list.end(); }
    size_t size() const { return _list.size(); }

protected:
    template <class... Args>
    void InvokeAll(Args&... args) {
        if (_count == 0) return;
        const size_t startLength = _list.size();
        for (size_t i = 0; i < std::min(startLength, _list.size()); ++i) {
            if (!_list[i]) continue;
            // A copy: the callback may remove itself, or grow the list, while it runs.
            const TCallback callback = _list[i];
            callback(args...);
        }
        if (static_cast<size_t>(_count) != _list.size())
            _list.erase(std::remove_if(_list.begin(), _list.end(), [](const TCallback& c) { return !c; }), _list.end());
    }

    std::vector<TCallback> _list;
    int32_t _count = 0;
};

template <class... Args>
class OneListener : public BaseOneListener<Utils::Action<Args...>> {
    static_assert(sizeof...(Args) <= 4, "listeners take callbacks of zero to four arguments");

public:
    using Callback = Utils::Action<Args...>;
    void Invoke(Args... args) { this->InvokeAll(args...); }
};

// Subscribe side of a listener: Add/Remove (or += / -=) only; the owner invokes.
template <class... Args>
class Event {
public:
    using Callback = Utils::Action<Args...>;
    explicit Event(OneListener<Args...>& listener) : listener_(listener) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Add(const Callback& callback) { listener_.Add(callback); }
    void Remove(const Callback& callback) { listener_.Remove(callback); }
    Event& operator+=(const Callback& callback) { Add(callback); return *this; }
    Event& operator-=(const Callback& callback) { Remove(callback); return *this; }
    bool Contains(const Callback& callback) const { return listener_.Contains(callback); }
    int32_t Count() const { return listener_.Count(); }

private:
    OneListener<Args...>& listener_;
};

}  // namespace Game::Core
