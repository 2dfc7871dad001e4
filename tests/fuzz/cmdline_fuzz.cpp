// The command line: the input's lines are the arguments after the program name. Any of them
// either stop the program with exit code 0 (help) or 2, or give options within their ranges.
#include <iostream>

#include "CommandLine.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    static const bool silent = [] {
        std::cout.rdbuf(nullptr);  // help and error texts are not what is under test
        std::cerr.rdbuf(nullptr);
        return true;
    }();
    (void)silent;
    std::vector<std::string> args = fuzz::Split(fuzz::Text(data, size), '\n');
    std::vector<const char*> argv = {"hideseek"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    RunOptions options;
    std::optional<int> exit = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), options);
    if (exit) {
        FUZZ_CHECK(*exit == 0 || *exit == 2, "exit codes are 0 or 2");
        return 0;
    }
    FUZZ_CHECK(options.frames >= 0 && options.matches >= 0, "counts are never negative");
    return 0;
}
