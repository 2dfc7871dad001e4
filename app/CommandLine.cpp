/*
 * Declares every flag to CLI11, lets it check and store the values, and turns the outcome into a
 * CommandLine. Flags and numbers go straight into a local RunOptions, while seed, mode, skill and
 * levels are first held as text and converted once the whole line has passed its checks. A parse
 * that stops early, for help or a bad argument, returns text and an exit code instead of options.
 */
#include "CommandLine.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <sstream>

#include <CLI/CLI.hpp>

namespace {

// A seed is a decimal whole number that fits in 64 bits (no sign, no exponent).
std::string CheckSeed(const std::string& text) {
    // from_chars accepts no spaces or plus sign, and for an unsigned type no minus either. It
    // stops at the first odd character, so "12x" yields 12 with stop before the x and is refused;
    // one above the maximum sets ec.
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end)
        return "expected a whole number from 0 to 18446744073709551615, got \"" + text + "\"";
    // An empty string is how a CLI11 validator reports success.
    return {};
}

// A level range "A-B" (or one level "A"), 1 <= A <= B <= kMaxLevel.
bool ParseLevels(const std::string& text, int& first, int& last) {
    // Splitting at the first dash also shuts out negatives: "-3" leaves an empty first half, and
    // "3--5" leaves "-5", which fails the lower bound.
    const size_t dash = text.find('-');
    auto number = [](std::string_view s, int& out) {
        auto [stop, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return !s.empty() && ec == std::errc() && stop == s.data() + s.size() && out >= 1 && out <= kMaxLevel;
    };
    const std::string_view all(text);
    // A single level fills both ends, so "7" becomes 7 to 7.
    if (dash == std::string::npos) return number(all, first) && number(all, last);
    return number(all.substr(0, dash), first) && number(all.substr(dash + 1), last) && first <= last;
}

// Runs the real parser on throwaway numbers, so the check and the later conversion cannot
// disagree.
std::string CheckLevels(const std::string& text) {
    int first = 0, last = 0;
    if (ParseLevels(text, first, last)) return {};
    return "expected a level range A-B with 1 <= A <= B <= " + std::to_string(kMaxLevel) + ", got \"" + text + "\"";
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    RunOptions options;
    CLI::App cli{"Hide and Seek: a 3D hide-and-seek game.", "hideseek"};
    cli.add_flag("--headless", options.headless, "No window, no GPU, no audio: null back ends");
    // The range starts at 1, so 0 (no limit) is reached only by leaving the flag out.
    cli.add_option("--frames", options.frames, "Stop after N frames (1 to 100000000)")->check(CLI::Range(1, kMaxFrames));
    // CLI11 keeps a reference to each bound variable and fills it during parse, so this string and
    // the ones below must live until then.
    std::string seed;
    cli.add_option("--seed", seed, "Seed of the random generator, 0 to 18446744073709551615 (same seed, same run)")
        ->check(CLI::Validator(CheckSeed, "UINT64"));
    cli.add_option("--data-dir", options.dataDir, "Folder of the save store and logs");
    cli.add_option("--report", options.reportPath, "Write the run's events as JSON lines to FILE");
    cli.add_option("--audio-wav", options.audioWav,
                   "Render the sound to this WAV file instead of the audio device (mono, 16 bit)");
    cli.add_option("--trace", options.tracePath,
                   "Write every match's characters every 0.1 s as JSON lines to FILE (docs/CONTENT.md)");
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
    std::string skill;
    cli.add_option("--skill", skill, "The bot's skill: casual or expert (default expert; --balance: both)")
        ->check(CLI::IsMember({"casual", "expert"}));
    cli.add_flag("--balance", options.balance,
                 "Play bot matches on every level in both modes and print the balance table "
                 "(--levels, --matches per level, default 40, --skill, --seed, --workers)");
    std::string levels;
    cli.add_option("--levels", levels, "Levels of the balance report, A-B (default 1-20)")
        ->check(CLI::Validator(CheckLevels, "A-B"));
    cli.add_option("--workers", options.workers, "Balance worker processes, 1 to 256 (default: one per processor)")
        ->check(CLI::Range(1, kMaxWorkers));
    cli.add_flag("--paint-demo", options.paintDemo, "A small scene to paint a model by dragging (T, S, space)");
    cli.add_flag("--debug-draw", options.debugDraw,
                 "Start with the debug overlay on: colliders, navigation, catch range, AI states (F3 toggles it)");

    // CLI11 skips the first entry as the program name. The others point into args, which must stay
    // unchanged during the parse.
    std::vector<const char*> argv{"hideseek"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    CommandLine result;
    try {
        cli.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::ParseError& e) {
        // The text is captured rather than printed, which leaves the choice of stdout or stderr to
        // the caller.
        std::ostringstream out, err;
        const int code = cli.exit(e, out, err);
        result.exitCode = code == 0 ? 0 : 2;  // help is success; every bad argument is exit code 2
        result.output = out.str() + err.str();
        return result;
    }
    if (!seed.empty()) options.seed = std::stoull(seed);  // checked above
    if (!skill.empty()) options.skill = ParseBotSkill(skill);
    // The result can be ignored because CheckLevels has already accepted the same text.
    if (!levels.empty()) ParseLevels(levels, options.firstLevel, options.lastLevel);
    if (!mode.empty()) options.mode = mode == "seek" ? GameMode::Seek : GameMode::Hide;
    result.options = options;
    return result;
}
