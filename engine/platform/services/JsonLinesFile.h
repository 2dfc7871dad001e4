#pragma once
// JsonLinesFile: appends one line per record to a file, flushed at once so a crash loses at
// most the line being written. An empty path writes nothing. Internal to the stand-ins.
#include <fstream>
#include <string>

namespace engine::platform {

class JsonLinesFile {
public:
    // Opens lazily on the first Append; the folder must exist.
    void SetPath(std::string path);
    const std::string& path() const { return path_; }
    // line: one JSON object without the newline.
    void Append(const std::string& line);

private:
    std::string path_;
    std::ofstream out_;
    bool failed_ = false;  // reported once
};

}  // namespace engine::platform
