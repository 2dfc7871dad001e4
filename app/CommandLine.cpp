// The command line of hideseek.
#include "CommandLine.h"

#include <CLI/CLI.hpp>

std::optional<int> ParseCommandLine(int argc, const char* const* argv, RunOptions& options) {
    CLI::App cli{"Hide and Seek: a 3D hide-and-seek game.", "hideseek"};
    cli.add_flag("--headless", options.headless, "No window, no GPU, no audio: null back ends");
    cli.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::PositiveNumber);
    cli.add_option("--seed", options.seed, "Seed of the random generator (same seed, same run)");
    cli.add_option("--data-dir", options.dataDir, "Folder of the save store and logs");
    cli.add_option("--report", options.reportPath, "Write the run's events as JSON lines to FILE");
    cli.add_option("--screenshot-dir", options.screenshotDir,
                   "Draw with OpenGL on the offscreen driver and save PNG screenshots in DIR");
    std::string mode;
    cli.add_option("--mode", mode, "Pick this role on the start screen without a click")
        ->check(CLI::IsMember({"hide", "seek"}));
    cli.add_option("--matches", options.matches, "Play N matches (next level after a win, replay after a loss)")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--validate-content", options.validateContent, "Check every content file and exit");
    cli.add_flag("--autoplay", options.autoplay, "A bot drives the player's joystick");
    cli.add_flag("--loop2", options.loop2, "Play the second game loop");
    cli.add_flag("--paint-demo", options.paintDemo, "A small scene to paint a model by dragging (T, S, space)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = cli.exit(e);
        return code == 0 ? 0 : 2;  // help is success; every bad argument is exit code 2
    }
    if (!mode.empty()) options.mode = mode == "seek" ? GameMode::Seek : GameMode::Hide;
    return std::nullopt;
}
