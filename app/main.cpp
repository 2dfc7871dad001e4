// hideseek: plays the game in a window, or headless for tests, bots and benchmarks.
#include <cstdio>

#include "CommandLine.h"

int main(int argc, char** argv) {
    const CommandLine cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!cl.options) {
        std::fputs(cl.output.c_str(), cl.exitCode == 0 ? stdout : stderr);
        return cl.exitCode;
    }
    return RunGame(*cl.options);
}
