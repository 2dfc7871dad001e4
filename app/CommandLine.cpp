/*
 * Turns the argument list into either filled RunOptions or an exit code with text to print. Most
 * flags write straight into a local RunOptions, while the seed and the mode are read as strings
 * and converted once parsing has succeeded. The result receives its options last, so a failed
 * parse or a help request leaves them unset.
 */
#include "CommandLine.h"

#include <charconv>
#include <cstdint>
#include <sstream>

#include <CLI/CLI.hpp>

namespace {

// A seed is a decimal whole number that fits in 64 bits (no sign, no exponent).
std::string CheckSeed(const std::string& text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that is not a digit: "12x" and "1e5" leave stop
    // short of end and are refused, and a value past 64 bits sets ec.
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end)
        return "expected a whole number from 0 to 18446744073709551615, got \"" + text + "\"";
    return {};
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    RunOptions options;
    CLI::App cli{"Hide and Seek: a 3D hide-and-seek game.", "hideseek"};
    cli.add_flag("--headless", options.headless, "No window, no GPU, no audio: null back ends");
    cli.add_option("--frames", options.frames, "Stop after N frames (1 to 100000000)")->check(CLI::Range(1, kMaxFrames));
    // Kept as text so that CheckSeed sees exactly what was typed.
    std::string seed;
    cli.add_option("--seed", seed, "Seed of the random generator, 0 to 18446744073709551615 (same seed, same run)")
        ->check(CLI::Validator(CheckSeed, "UINT64"));
    cli.add_option("--data-dir", options.dataDir, "Folder of the save store and logs");
    cli.add_option("--report", options.reportPath, "Write the run's events as JSON lines to FILE");
    cli.add_option("--screenshot-dir", options.screenshotDir,
                   "Draw with OpenGL on the offscreen driver and save PNG screenshots in DIR");
    std::string mode;
    cli.add_option("--mode", mode, "Pick this role on the start screen without a click")
        ->check(CLI::IsMember({"hide", "seek"}));
    cli.add_option("--matches", options.matches,
                   "Play N matches, 1 to 10000 (next level after a win, replay after a loss)")
        ->check(CLI::Range(1, kMaxMatches));
    cli.add_flag("--validate-content", options.validateContent, "Check every content file and exit");
    cli.add_flag("--autoplay", options.autoplay, "A bot drives the player's joystick");
    cli.add_flag("--loop2", options.loop2, "Play the second game loop");
    cli.add_flag("--paint-demo", options.paintDemo, "A small scene to paint a model by dragging (T, S, space)");

    // The pointers refer to the strings in args, which outlive the parse. The first slot is the
    // program name, which args leaves out and the parser skips.
    std::vector<const char*> argv{"hideseek"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    CommandLine result;
    try {
        cli.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
        // CLI11 reports help through an exception too. Its text is caught in string streams, so
        // the caller decides where to print it.
        std::ostringstream out, err;
        const int code = cli.exit(e, out, err);
        result.exitCode = code == 0 ? 0 : 2;  // help is success; every bad argument is exit code 2
        result.output = out.str() + err.str();
        return result;
    }
    // Without the flag the text is empty and the default seed stays.
    if (!seed.empty()) options.seed = std::stoull(seed);  // checked above
    // IsMember has refused other words, so whatever is not "seek" is "hide".
    if (!mode.empty()) options.mode = mode == "seek" ? GameMode::Seek : GameMode::Hide;
    result.options = options;
    return result;
}
