#pragma once
// Utilities::MultiKeyDictionary<T1, T2, T3>: a map from T1 to maps from T2 to T3 (it is such a
// map). Reading an absent first key creates its empty inner map; ContainsKey never creates.
//
//   MultiKeyDictionary<int, std::string, float> d;
//   d[3]["speed"] = 2.0f;
//   d.ContainsKey(3, "speed");   // true
//   d[4].empty();                // true, and key 4 now exists
#include <map>

namespace Utilities {

template <class T1, class T2, class T3>
class MultiKeyDictionary : public std::map<T1, std::map<T2, T3>> {
public:
    using Inner = std::map<T2, T3>;

    // True only when the inner map of key1 exists and holds key2.
    bool ContainsKey(const T1& key1, const T2& key2) const {
        auto it = this->find(key1);
        return it != this->end() && it->second.count(key2) != 0;
    }
};

}  // namespace Utilities
