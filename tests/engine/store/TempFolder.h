#pragma once
// A fresh folder under the system's temporary folder, removed with its contents at the end.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("hs_store_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path storeFile() const { return path_ / "store.sqlite3"; }

private:
    std::filesystem::path path_;
};
