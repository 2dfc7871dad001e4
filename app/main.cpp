// hideseek: plays the game in a window, or headless for tests, bots and benchmarks.
#include "CommandLine.h"

int main(int argc, char** argv) {
    RunOptions options;
    if (auto code = ParseCommandLine(argc, argv, options)) return *code;
    return RunGame(options);
}
