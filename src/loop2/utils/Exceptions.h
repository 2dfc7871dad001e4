#pragma once
// The errors the second loop throws for missing entries and wrong value kinds.
#include <stdexcept>
#include <string>

namespace Utils {

// A key that a map, a context or a configuration does not hold; what() names the key.
class KeyNotFoundException : public std::out_of_range {
public:
    explicit KeyNotFoundException(const std::string& key) : std::out_of_range(key) {}
};

// A stored value that cannot be read as the asked kind (a text that is no vector, ...).
class InvalidCastException : public std::runtime_error {
public:
    explicit InvalidCastException(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Utils
