/*
 * Picks the content and data folders by trying candidates in a fixed order. The filesystem calls
 * that touch the disk take an error_code, so their failures come back as an empty string or a
 * message instead of an exception. DataDirectory is the one function here that changes the disk.
 */
#include "engine/platform/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <spdlog/fmt/fmt.h>

namespace engine::platform {
namespace fs = std::filesystem;
namespace {

// A missing or unreadable path gives false.
bool IsDir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

// An absolute result stays valid if the working directory changes later. Should the lookup fail,
// the path is returned as it was given.
std::string Absolute(const fs::path& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    return (ec ? p : a.lexically_normal()).string();
}

std::string Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return "";
}

}  // namespace

std::string ExecutableDirectory() {
    std::error_code ec;
    // Linux keeps a link to the running binary here; on systems without it the read fails and the
    // result is "".
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? "" : exe.parent_path().string();
}

std::string FindContentDirectory(std::string* error) {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("HIDESEEK_CONTENT"); env && *env) {
        if (IsDir(env)) return Absolute(env);
        return Fail(error, fmt::format("HIDESEEK_CONTENT={} is not a folder; point it at the game's content folder", env));
    }
    if (IsDir("content")) return Absolute("content");
    const std::string exeDir = ExecutableDirectory();
    if (!exeDir.empty()) {
        // With the executable in /opt/build this tries /opt/content.
        const fs::path beside = fs::path(exeDir).parent_path() / "content";
        if (IsDir(beside)) return Absolute(beside);
    }
    return Fail(error, fmt::format("no content folder found (looked at ./content and {}/../content); "
                                   "set HIDESEEK_CONTENT to the game's content folder",
                                   exeDir.empty() ? "the executable's folder" : exeDir));
}

std::string DataDirectory(const std::string& dataDirFlag, std::string* error) {
    fs::path dir;
    if (!dataDirFlag.empty()) {
        dir = dataDirFlag;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        dir = fs::path(xdg) / "hideseek";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / ".local" / "share" / "hideseek";
    } else {
        return Fail(error, "no data folder: HOME and XDG_DATA_HOME are unset; pass --data-dir DIR");
    }
    std::error_code ec;
    // A folder that already exists is no error, so repeated calls give the same result.
    fs::create_directories(dir, ec);
    if (ec || !IsDir(dir))
        return Fail(error, fmt::format("cannot create the data folder {}: {}", dir.string(),
                                       ec ? ec.message() : "a file of that name is in the way"));
    return Absolute(dir);
}

}  // namespace engine::platform
