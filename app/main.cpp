// hideseek: plays the game in a window, or headless for tests, bots and benchmarks.
#include <cstdio>

#include "CommandLine.h"

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // In the browser RunGame never returns: its frame must stay as it is while the page runs
    // the frames, so nothing in this frame may need unwinding (the page passes the URL's
    // parameters as arguments).
    static CommandLine cl;
    cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
#else
    const CommandLine cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
#endif
    if (!cl.options) {
        std::fputs(cl.output.c_str(), cl.exitCode == 0 ? stdout : stderr);
        return cl.exitCode;
    }
    return RunGame(*cl.options);
}
