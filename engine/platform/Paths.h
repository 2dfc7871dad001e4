#pragma once
// Paths: where the game's content and its saved data live.
//
//   std::string error;
//   std::string content = engine::platform::FindContentDirectory(&error);     // "" on failure
//   std::string data = engine::platform::DataDirectory(dataDirFlag, &error);  // created if missing
#include <string>

namespace engine::platform {

// The content folder: $HIDESEEK_CONTENT when set (it must exist: no guessing past an explicit
// choice), else ./content, else the "content" folder beside the executable's folder (the
// repository layout: build/hideseek -> content/). "" and a message when none is found.
std::string FindContentDirectory(std::string* error = nullptr);

// The folder for the store, logs and event files: `dataDirFlag` (the --data-dir flag) when not
// empty, else $XDG_DATA_HOME/hideseek (an absolute XDG_DATA_HOME only), else
// ~/.local/share/hideseek. Created with its parents. "" and a message when that fails.
std::string DataDirectory(const std::string& dataDirFlag = "", std::string* error = nullptr);

// The folder holding the running executable ("" when the system does not say).
std::string ExecutableDirectory();

}  // namespace engine::platform
