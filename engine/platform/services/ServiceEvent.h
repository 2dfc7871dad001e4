#pragma once
// ServiceEvent: a multi-subscriber notification of a phone service. Handlers are added and
// removed by id; Raise calls them in the order they were added. A handler may add or remove
// handlers while it runs: added ones wait for the next Raise, removed ones are skipped.
// Services raise their events on the main loop only (see MainLoopQueue).
//
//   int id = ads.onInterstitialLoaded.Add([](const std::string& unit, const AdInfo&) { ... });
//   ads.onInterstitialLoaded.Remove(id);
#include <functional>
#include <utility>
#include <vector>

namespace engine::platform {

template <class... Args>
class ServiceEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns the handler's id (> 0); an empty handler is ignored and gives 0.
    int Add(Handler handler) {
        if (!handler) return 0;
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    void Remove(int id) {
        for (auto& h : handlers_)
            if (h.id == id) h.id = 0;
        if (raising_ == 0) Compact();
    }
    void Clear() {
        for (auto& h : handlers_) h.id = 0;
        if (raising_ == 0) Compact();
    }
    int count() const {
        int n = 0;
        for (const auto& h : handlers_) n += h.id != 0;
        return n;
    }

    void Raise(Args... args) {
        ++raising_;
        const size_t n = handlers_.size();
        for (size_t i = 0; i < n; ++i) {
            if (handlers_[i].id == 0) continue;
            Handler fn = handlers_[i].fn;  // the vector may grow while it runs
            fn(args...);
        }
        if (--raising_ == 0) Compact();
    }

private:
    struct Entry {
        int id;
        Handler fn;
    };
    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> handlers_;
    int lastId_ = 0;
    int raising_ = 0;
};

}  // namespace engine::platform
