#pragma once
// Game::Core::Log: the second loop's log facade over engine::Log.
//   Log::Info("Change state GameMenuState");   // one plain line at info level
//   Log::Exception(e);                         // "Exception <type>: <what>" at error level
#include <exception>
#include <string>

namespace Game::Core {

struct Log {
    static void Info(const std::string& message);
    static void Exception(const std::exception& exception);
};

}  // namespace Game::Core
