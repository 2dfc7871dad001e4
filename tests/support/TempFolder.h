#pragma once
// TempFolder: a fresh, empty folder for one test, removed with everything in it at the end.
// It lies in the system's temporary folder ($TMPDIR when set, else /tmp), and its name holds
// the process id, the running test's suite and name and a number counting the folders of
// the process, e.g. /tmp/hideseek-4711-SqliteStore.ReopenKeepsValues-3. So tests never share
// a folder, whether they run in one program, side by side under ctest, or from two checkouts
// on one machine at once. Outside a test the name says "no-test".
//
// A folder made with Keep::OnFailure stays when its test failed (its path is printed);
// HIDESEEK_KEEP_TEMP=1 does that for every folder.
//
//   TempFolder temp;
//   std::ofstream(temp / "settings.json") << "{}";
//   Services::Configure({.dataDirectory = temp.str()});
#include <filesystem>
#include <string>
#include <string_view>

class TempFolder {
public:
    enum class Keep { Never, OnFailure };

    explicit TempFolder(Keep keep = Keep::Never);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    // A path inside the folder; nothing is made.
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

    // `name` with every character but letters, digits, '-', '_' and '.' made '_', so a test
    // name (parameterised ones hold '/') is one safe part of a path; at most 100 characters.
    static std::string SafeName(std::string_view name);

private:
    std::filesystem::path path_;
    Keep keep_;
};
