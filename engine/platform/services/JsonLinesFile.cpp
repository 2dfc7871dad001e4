/*
 * Writes text lines to a file that stays open between calls. The first failed open or write sets
 * failed_, which silences later lines and their log messages until SetPath takes a path and clears
 * the flag.
 */
#include "engine/platform/services/JsonLinesFile.h"

#include "engine/core/Log.h"

namespace engine::platform {

void JsonLinesFile::SetPath(std::string path) {
    if (out_.is_open()) out_.close();
    path_ = std::move(path);
    failed_ = false;
}

void JsonLinesFile::Append(const std::string& line) {
    if (path_.empty() || failed_) return;
    if (!out_.is_open()) {
        out_.open(path_, std::ios::app | std::ios::binary);
        if (!out_) {
            failed_ = true;
            Log::Error("Cannot append to {}; records stay in memory only (check --data-dir)", path_);
            return;
        }
    }
    out_ << line << '\n';
    out_.flush();
    if (!out_) {
        failed_ = true;
        Log::Error("Writing {} failed; records stay in memory only", path_);
    }
}

}  // namespace engine::platform
