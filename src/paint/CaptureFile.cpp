/*
 * Turns a relative capture name into a full path and encodes an image as PNG at a given path.
 * Resolve has to come first, since it is the step that creates the folder, and an empty result
 * from it means there is nowhere to write. WritePng then either lets the image write itself with
 * alpha or packs an RGB copy for stb.
 */
#include "paint/CaptureFile.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include <stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

using engine::Log;

std::string CaptureFile::Resolve(const std::string& dataDirectory, const std::string& relative) {
    std::string folder = dataDirectory;
    if (folder.empty()) {
        std::string error;
        folder = engine::platform::DataDirectory("", &error);
        if (folder.empty()) {
            Log::Error("Capture: no data folder ({}); nothing saved", error);
            return "";
        }
    }
    std::filesystem::path path = std::filesystem::path(folder) / relative;
    // With an error code the call reports failure instead of throwing, and a folder that already
    // exists is no error.
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        Log::Error("Capture: cannot create {} ({}); nothing saved", path.parent_path().string(), ec.message());
        return "";
    }
    return path.string();
}

bool CaptureFile::WritePng(const engine::render::Image& image, const std::string& path, bool withAlpha) {
    if (image.empty()) {
        Log::Error("Capture: empty image; {} not written", path);
        return false;
    }
    if (withAlpha) return image.WritePng(path);
    // Image rows run bottom to top; the file runs top to bottom.
    const int w = image.width, h = image.height;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        // With h = 4, output row 0 reads image row 3. The cast comes first so that the product is
        // not computed in int.
        const uint8_t* src = &image.rgba[static_cast<size_t>(h - 1 - y) * w * 4];
        uint8_t* dst = &rgb[static_cast<size_t>(y) * w * 3];
        for (int x = 0; x < w; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    if (!stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3)) {
        Log::Error("Capture: cannot write {}", path);
        return false;
    }
    return true;
}
