/*
 * Runs in a fixed order in which the first failure ends the command: load content, play the
 * matches, print the table, write the JSON, draw the plot. Exit code 2 means the content did not
 * load, 1 that the report or one of its files failed. Progress and errors go to stderr, so stdout
 * carries just the results.
 */
#include "BalanceCommand.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "balance/BalancePlot.h"
#include "balance/BalanceReport.h"
#include "engine/audio/audio.h"
#include "engine/core/Log.h"

int RunBalanceCommand(const RunOptions& options, const std::string& contentDir, const std::string& dataDir) {
    LevelLibrary levels;
    SkinLibrary skins;
    if (!levels.Load(contentDir) || !skins.Load(contentDir)) {
        std::fprintf(stderr, "hideseek: the game content has errors (run --validate-content)\n");
        return 2;
    }
    // Matches play without sound and without the game's own log lines.
    engine::audio::AudioSystem::defaultBackend = engine::audio::AudioBackendKind::Null;
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);

    BalanceOptions o;
    // The options hold pointers to these two locals, which must stay alive until RunBalance
    // returns.
    o.levels = &levels;
    o.skins = &skins;
    o.firstLevel = options.firstLevel;
    o.lastLevel = options.lastLevel;
    o.matches = options.matches > 0 ? options.matches : 40;
    if (options.skill) o.skills = {*options.skill};
    o.seed = options.seed;
    // hardware_concurrency may return 0 when the count is unknown; max turns that into one worker.
    o.workers = options.workers > 0 ? options.workers : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const bool terminal = isatty(fileno(stderr));
    // With 40 matches a log gets a line every 4; with 5, total / 10 is 0 and max raises it to 1,
    // which avoids a modulo by zero.
    o.progress = [terminal](int done, int total) {
        // On a terminal one line rewritten in place; in a log every tenth of the way.
        if (terminal) std::fprintf(stderr, "\rbalance: %d/%d matches", done, total);
        else if (done == total || done % std::max(1, total / 10) == 0) std::fprintf(stderr, "balance: %d/%d matches\n", done, total);
        if (terminal && done == total) std::fputc('\n', stderr);
    };
    const BalanceReport report = RunBalance(o);
    if (!report.error.empty()) {
        std::fprintf(stderr, "hideseek: the balance report failed: %s\n", report.error.c_str());
        return 1;
    }
    std::fputs(FormatBalanceTable(report).c_str(), stdout);
    // report.matches counts per row, so 3 rows of 40 print as 120.
    std::printf("%zu matches in %.1f s with %d workers\n", report.rows.size() * static_cast<size_t>(report.matches),
                report.seconds, report.workers);

    const std::filesystem::path json = std::filesystem::path(dataDir) / "balance.json";
    const std::filesystem::path png = std::filesystem::path(dataDir) / "balance.png";
    std::ofstream out(json);
    out << BalanceJson(report).dump(2) << '\n';
    // Closing flushes the buffer, so the test below catches a late write error as well as a failed
    // open.
    out.close();
    if (!out) {
        std::fprintf(stderr, "hideseek: cannot write %s\n", json.string().c_str());
        return 1;
    }
    std::string error;
    if (!WriteBalancePlot(report, png.string(), &error)) {
        std::fprintf(stderr, "hideseek: cannot write %s: %s\n", png.string().c_str(), error.c_str());
        return 1;
    }
    std::printf("wrote %s and %s\n", json.string().c_str(), png.string().c_str());
    return 0;
}
