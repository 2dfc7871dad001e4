#pragma once
// Utils::ArrayUtils: grow and shrink a plain array (a std::vector) held by the caller.
//
//   std::vector<int> a;
//   ArrayUtils::Add(a, 5);                      // {5}
//   ArrayUtils::AddRange(a, 2, {6, 7});         // {5, 6, 7}
//   ArrayUtils::Remove(a, 6);                   // {5, 7}
// Each call changes the array in place; it may reallocate (these are not per-frame tools).
#include <algorithm>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <vector>

namespace Utils {

struct ArrayUtils {
    // Grows the array by one and puts the value last.
    template <class T>
    static void Add(std::vector<T>& array, const T& value) { array.push_back(value); }

    // Grows the array by count and writes the values from the old end on. Fewer values leave
    // the rest default; more values than count throw std::out_of_range after the first count
    // are written.
    template <class T>
    static void AddRange(std::vector<T>& array, int count, std::span<const T> values) {
        if (count < 0) throw std::out_of_range("ArrayUtils::AddRange: count is negative");
        size_t start = array.size();
        array.resize(start + static_cast<size_t>(count));
        size_t n = std::min(values.size(), static_cast<size_t>(count));
        std::copy_n(values.begin(), n, array.begin() + static_cast<std::ptrdiff_t>(start));
        if (values.size() > static_cast<size_t>(count))
            throw std::out_of_range("ArrayUtils::AddRange: more values than count");
    }
    template <class T>
    static void AddRange(std::vector<T>& array, int count, std::initializer_list<T> values) {
        AddRange(array, count, std::span<const T>(values.begin(), values.size()));
    }

    // Removes the element at index, keeping the order of the rest. An index outside the array
    // throws std::out_of_range.
    template <class T>
    static void RemoveAt(std::vector<T>& array, int index) {
        if (index < 0 || static_cast<size_t>(index) >= array.size())
            throw std::out_of_range("ArrayUtils::RemoveAt: index outside the array");
        array.erase(array.begin() + index);
    }

    // Removes the first element equal to the value; false (and nothing changes) if there is none.
    template <class T>
    static bool Remove(std::vector<T>& array, const T& value) {
        auto it = std::find(array.begin(), array.end(), value);
        if (it == array.end()) return false;
        RemoveAt(array, static_cast<int>(it - array.begin()));
        return true;
    }
};

}  // namespace Utils
