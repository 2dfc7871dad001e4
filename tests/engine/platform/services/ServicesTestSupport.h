/*
 * Gives a test an empty folder of its own that lasts as long as the object, and reads or writes
 * files in it by bare name.
 */
#pragma once
// Helpers shared by the services tests: a temporary folder and a file writer.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

class TempDir {
public:
    TempDir() {
        static int counter = 0;
        // The process id keeps parallel test processes apart, the counter several folders within
        // one process.
        path_ = std::filesystem::temp_directory_path() /
                ("hideseek-services-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        // An earlier process with the same id may have left files behind.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // The overload with an error code does not throw on a failed removal, which in a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string str() const { return path_.string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(path_ / name) << text; }
    std::vector<std::string> Lines(const std::string& name) const {
        std::ifstream in(path_ / name);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }

private:
    std::filesystem::path path_;
};
