#pragma once
// Where the capture tools write: fixed files under the data folder, "<data>/captures/...".
// The data folder is the one the component was given, else engine::platform::DataDirectory().
// A save that cannot make its folder or write its file logs why and is abandoned; the next
// save tries again. Files are overwritten each time.
#include <string>

#include "engine/render/Image.h"

struct CaptureFile {
    static constexpr const char* kCameraDumpingFile = "captures/save.png";
    static constexpr const char* kSavedScreenFile = "captures/SavedScreen.png";

    // The full path of `relative` under the data folder (`dataDirectory` when not empty), with
    // its folder created. "" (logged) when there is no usable folder.
    static std::string Resolve(const std::string& dataDirectory, const std::string& relative);
    // Writes the image as PNG, with alpha (4 channels) or as 24-bit RGB (3 channels, alpha
    // dropped). False (logged) when the file cannot be written.
    static bool WritePng(const engine::render::Image& image, const std::string& path, bool withAlpha);
};
