#pragma once
// Shared by the fuzz targets (tests/fuzz/<name>_fuzz.cpp). Each target defines
// LLVMFuzzerTestOneInput, the entry point libFuzzer calls with one input; ReplayMain.cpp
// calls the same function with the files of the committed corpus, so the regular test run
// replays every seed and every minimised crash input with the normal compiler.
//
// A target feeds its bytes to one reader of outside data and checks what must hold for any
// input: no crash, no hang, no sanitizer report, and where the reader promises more (a
// record written back reads back the same, a refused link stays refused) it checks that too
// with FUZZ_CHECK, which aborts so that the fuzzer keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

#define FUZZ_CHECK(condition, what)                                                   \
    do {                                                                              \
        if (!(condition)) {                                                           \
            std::fprintf(stderr, "fuzz check failed: %s (%s)\n", what, #condition);   \
            std::abort();                                                             \
        }                                                                             \
    } while (0)

namespace fuzz {

// Once per process: no console log (every input is bad data, every read logs why) and the
// repository's content folder for targets that read content beside their input.
inline void Quiet() {
    static const bool done = [] {
        engine::Log::SetConsoleLevel(engine::LogLevel::Off);
        setenv("HIDESEEK_CONTENT", HIDESEEK_SOURCE_CONTENT, 0);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        return true;
    }();
    (void)done;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The input cut at every `separator` (the last piece may be empty).
inline std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace fuzz
