#pragma once
// Game::Core::State: the abstract state run by a StateManager. Initialize when it becomes
// current, Dispose when it is left; its marked fields are injected before each Initialize.
#include <string>
#include <typeinfo>

#include "engine/core/TypeName.h"
#include "loop2/injection/Injectable.h"

namespace Game::Core {

class State : public Injection::Injectable {
public:
    ~State() override = default;
    virtual void Initialize() = 0;
    virtual void Dispose() = 0;
    // Text form for the log: the unqualified type name unless a state says otherwise.
    virtual std::string ToString() const {
        std::string full = engine::Demangle(typeid(*this).name());
        auto colon = full.rfind("::");
        return colon == std::string::npos ? full : full.substr(colon + 2);
    }
};

}  // namespace Game::Core
