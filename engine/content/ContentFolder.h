#pragma once
// ContentFolder: the folder of JSON content files (one sub-folder per kind): finding
// it, listing files, reading and parsing one, and loading a whole sub-folder with a report
// of every error.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/ContentReader.h"

namespace engine::content {

// What loading a set of files found.
struct LoadReport {
    int files = 0;
    std::vector<ContentError> errors;
    bool ok() const { return errors.empty(); }
    // Every error on its own line.
    std::string ToString() const;
    // Writes every error to the diagnostic log (as errors); returns ok().
    bool LogErrors() const;
};

class ContentFolder {
public:
    explicit ContentFolder(std::filesystem::path root);
    // $HIDESEEK_CONTENT when set, else "content" under the working folder.
    static std::filesystem::path DefaultRoot();

    const std::filesystem::path& root() const { return root_; }
    bool Exists(const std::string& relativePath) const;
    // How errors name a file: the root's own name and the relative path
    // ("content/levels/level_07.json").
    std::string DisplayName(const std::string& relativePath) const;

    // Reads and parses root/relativePath. Check reader.ok() after reading its values.
    ContentReader Read(const std::string& relativePath) const;

    // Relative paths of the files in a sub-folder with the extension, in natural order
    // ("level_2" before "level_10"); empty (no error) when the folder does not exist.
    std::vector<std::string> List(const std::string& subFolder, const std::string& extension = ".json") const;

    // Reads every listed file of the sub-folder and hands each parsed one to read; a file
    // that does not parse is reported without calling read. Every file's errors are kept,
    // and an entry with the extension that is no readable file (a folder, a broken link)
    // is an error too, so content that was meant to load is never dropped unseen.
    LoadReport LoadFolder(const std::string& subFolder, const std::function<void(ContentReader&)>& read,
                          const std::string& extension = ".json") const;

private:
    // List, also collecting entries with the extension that are not regular files.
    std::vector<std::string> Scan(const std::string& subFolder, const std::string& extension,
                                  std::vector<ContentError>* unusable) const;

    std::filesystem::path root_;
};

}  // namespace engine::content
