// The command line: the input's lines are the arguments after the program name. Any of them
// either stop the program with exit code 0 (help) or 2 and a message, or give options within
// their stated ranges.
#include "CommandLine.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const CommandLine cl = ParseCommandLine(fuzz::Split(fuzz::Text(data, size), '\n'));
    if (!cl.options) {
        FUZZ_CHECK(cl.exitCode == 0 || cl.exitCode == 2, "exit codes are 0 or 2");
        FUZZ_CHECK(!cl.output.empty(), "a stop says why");
        return 0;
    }
    const RunOptions& o = *cl.options;
    FUZZ_CHECK(o.frames >= 0 && o.frames <= kMaxFrames, "frames within range");
    FUZZ_CHECK(o.matches >= 0 && o.matches <= kMaxMatches, "matches within range");
    return 0;
}
