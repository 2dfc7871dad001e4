#pragma once
// TypeName<T>(): the unqualified, readable name of a type ("CharacterManager").
#include <string>
#include <typeinfo>

namespace engine {

std::string Demangle(const char* mangled);

template <class T>
std::string TypeName() {
    std::string full = Demangle(typeid(T).name());
    auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace engine
