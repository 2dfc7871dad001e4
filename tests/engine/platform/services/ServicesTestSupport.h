#pragma once
// Helpers shared by the services tests: a temporary folder with text-file helpers.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"

class TempDir : public TempFolder {
public:
    void Write(const std::string& name, const std::string& text) const { std::ofstream(path() / name) << text; }
    std::vector<std::string> Lines(const std::string& name) const {
        std::ifstream in(path() / name);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
};
