/*
 * Both functions turn their argument into one line for the engine log, and the exception's dynamic
 * type is demangled to keep it readable.
 */
#include "loop2/core/Log.h"

#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace Game::Core {

void Log::Info(const std::string& message) { engine::Log::Write(engine::LogLevel::Info, message); }

void Log::Exception(const std::exception& exception) {
    engine::Log::Write(engine::LogLevel::Error,
                       "Exception " + engine::Demangle(typeid(exception).name()) + ": " + exception.what());
}

}  // namespace Game::Core
