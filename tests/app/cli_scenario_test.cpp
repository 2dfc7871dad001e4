// The hideseek executable run as a player or a script would: exit codes, speed, determinism.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <algorithm>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "engine/store/KeyValueStore.h"

namespace {

// Runs the hideseek executable through the shell and judges it from outside, by its exit code, its
// printed text, its running time and the files it leaves. Each test goes through RunHideseek,
// which gathers these into a RunResult. From there a test searches the text, takes the state hash
// with StateHashOf, or reads a JSON-lines report with EventsOf and
// ExpectMatchEndsAgreeWithTheirLines. Runs within one test share saved data unless they name a
// folder of their own, so a test that compares two runs has to choose between a shared and a
// separate start.
struct RunResult {
    // Stays -1 when no process could be started and is set to -1 when it did not exit normally.
    // The tests expect 0, 1 or 2, so neither case can pass for an expected result.
    int exitCode = -1;
    std::string output;
    // Wall-clock time from before the shell starts until the process has been waited for, so
    // start-up and shutdown count too.
    double seconds = 0.0;
};

// Each test has a temporary folder of its own for the game's data and the files it writes.
class HideseekCommand : public ::testing::Test {
protected:
    // Runs ./hideseek (the tests run in the build folder) with the arguments; stdout and
    // stderr. Without --data-dir in the arguments, every run of a test shares one data folder.
    RunResult RunHideseek(const std::string& args) const;

    TempFolder temp;
};

// The whole command is one string split by the shell, which is how args can carry several options
// at once. A pipe that cannot be opened gives the default result: code -1 and no output.
RunResult HideseekCommand::RunHideseek(const std::string& args) const {
    std::string data = temp.File("data");
    // A plain text search: the option anywhere in args turns the shared folder off, so the program
    // never gets two --data-dir options.
    bool ownDataDir = args.find("--data-dir") != std::string::npos;
    // The data folder goes in front of args, so an option left without its value at the end of
    // args really is the last thing on the command line. 2>&1 puts error messages into the same
    // text the tests search.
    std::string cmd = "./hideseek " + (ownDataDir ? "" : "--data-dir " + data + " ") + args + " 2>&1";
    auto start = std::chrono::steady_clock::now();
    FILE* pipe = popen(cmd.c_str(), "r");
    RunResult r;
    if (!pipe) return r;
    // The pipe is read to its end before pclose. Closing it earlier would cut the output short and
    // could kill a program still writing with SIGPIPE.
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) r.output.append(buf.data(), n);
    // pclose waits for the process and returns a wait status, not the exit code; the code has to
    // be taken out with WEXITSTATUS, which is valid only when WIFEXITED holds.
    int status = pclose(pipe);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// "state_hash=" is 11 characters long, so the 16 characters of the hash start at at + 11. Without
// the mark the result is empty, and two empty results compare equal: callers check for that before
// comparing hashes.
std::string StateHashOf(const std::string& output) {
    auto at = output.find("state_hash=");
    return at == std::string::npos ? "" : output.substr(at + 11, 16);
}

TEST_F(HideseekCommand, HeadlessSixHundredFramesExitsZeroWellUnderASecond) {
    RunResult r = RunHideseek("--headless --frames 600");
    EXPECT_EQ(r.exitCode, 0) << r.output;
#ifndef __SANITIZE_ADDRESS__  // a sanitizer build runs several times slower by design
    // The limit covers the process's start as well as the 600 frames.
    EXPECT_LT(r.seconds, 1.0);
#endif
    EXPECT_NE(r.output.find("run_end frames=600"), std::string::npos) << r.output;
}

TEST_F(HideseekCommand, BadArgumentsExitWithCodeTwo) {
    // Each entry breaks one option in its own way: unknown name, text for a number, a negative
    // count, a missing value, an unknown mode, a zero count. "--seed" has no value because args
    // ends the command line.
    for (const char* args : {"--no-such-flag", "--frames abc", "--frames -3", "--seed", "--mode hunt", "--matches 0"}) {
        RunResult r = RunHideseek(std::string("--headless ") + args);
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
    }
}

TEST_F(HideseekCommand, ANumberOutsideItsRangeIsRefusedWithTheRangeStated) {
    // Each pair is the arguments and a text the refusal must contain. Several values sit one step
    // outside a limit: 0 and 100000001 for frames, and 18446744073709551616 for the seed, which is
    // 2^64 and no longer fits in 64 bits. "1e3" must be refused and not read as 1 or 1000. The
    // skill has no numeric range, so one of its valid names is looked for.
    const std::pair<const char*, const char*> cases[] = {
        {"--matches 198842", "1 to 10000"},
        {"--matches 0", "1 to 10000"},
        {"--frames 0", "1 to 100000000"},
        {"--frames 100000001", "1 to 100000000"},
        {"--seed -1", "0 to 18446744073709551615"},
        {"--seed 18446744073709551616", "0 to 18446744073709551615"},
        {"--seed 1e3", "0 to 18446744073709551615"},
        {"--balance --levels 3-2", "1 <= A <= B <= 10000"},
        {"--balance --levels 0-4", "1 <= A <= B <= 10000"},
        {"--balance --levels 1-x", "1 <= A <= B <= 10000"},
        {"--balance --workers 0", "1 to 256"},
        {"--skill wizard", "casual"},
    };
    for (auto [args, range] : cases) {
        RunResult r = RunHideseek(std::string("--headless ") + args);
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find(range), std::string::npos) << args << "\n" << r.output;
        // The cap keeps the refusal to a short message; printing a long help text with it would
        // fail here.
        EXPECT_LT(r.output.size(), 300u) << args << "\n" << r.output;
    }
    // The largest seed itself must still be accepted, which catches a limit that is off by one or
    // a parser that goes through a signed number.
    RunResult widest = RunHideseek("--headless --frames 1 --seed 18446744073709551615");
    EXPECT_EQ(widest.exitCode, 0) << widest.output;
}

TEST_F(HideseekCommand, TwoHeadlessRunsWithOneSeedEndInTheSameState) {
    // Both runs use the same data folder, so the second starts with whatever the first saved
    // there, and the hash has to match all the same.
    std::string a = StateHashOf(RunHideseek("--headless --frames 300 --seed 5").output);
    std::string b = StateHashOf(RunHideseek("--headless --frames 300 --seed 5").output);
    // Two runs that print no hash would both give an empty string and pass the comparison below.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST_F(HideseekCommand, ReportFileHoldsOneJsonObjectPerLine) {
    std::string path = temp.File("report.jsonl");
    RunResult r = RunHideseek("--headless --frames 10 --report " + path);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(path);
    std::string line, last;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        // rfind with position 0 can match only at the start of the line, so "event" has to be the
        // first key of the object.
        EXPECT_EQ(line.rfind("{\"event\":", 0), 0u) << line;
        // Kept in a variable of its own because the getline that ends the loop may clear line.
        last = line;
    }
    EXPECT_GE(lines, 1);
    EXPECT_NE(last.find("\"run_end\""), std::string::npos);
}

TEST_F(HideseekCommand, AReportThatCannotBeWrittenToTheEndFailsTheRun) {
    // /dev/full opens normally but refuses what is written to it as if the disk were full. The
    // failure therefore comes after the run has begun and gives code 1, while a report that cannot
    // be opened gives code 2.
    RunResult r = RunHideseek("--headless --frames 5 --report /dev/full");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("cannot write the report file /dev/full"), std::string::npos) << r.output;
}

TEST_F(HideseekCommand, UnwritableReportIsAClearErrorWithCodeTwo) {
    // The folder does not exist, so the file cannot be created at all.
    RunResult r = RunHideseek("--headless --frames 1 --report /nonexistent-folder/r.jsonl");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("/nonexistent-folder/r.jsonl"), std::string::npos) << r.output;
}

}  // namespace

namespace {

TEST_F(HideseekCommand, ADataFolderThatIsAFilePlaysOnInMemory) {
    const auto blocker = temp / "blocker";
    // The temporary stream is closed at the end of the statement, so the text is in the file
    // before the program starts.
    std::ofstream(blocker) << "not a folder";
    // Two ways to be blocked: the data folder's path is a file, or one of its parents is. Both
    // must play all 5 frames and exit with 0.
    for (const std::string& args : {"--data-dir " + blocker.string(), "--data-dir " + (blocker / "sub").string()}) {
        RunResult r = RunHideseek("--headless --frames 5 " + args);
        EXPECT_EQ(r.exitCode, 0) << args << "\n" << r.output;
        EXPECT_NE(r.output.find("nothing will be saved"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("run_end frames=5"), std::string::npos) << r.output;
    }
    std::ifstream in(blocker);
    // istreambuf_iterator reads raw characters, so the spaces in the text survive. The extra
    // parentheses around the first argument keep the line from being parsed as a function
    // declaration.
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "not a folder") << "the file in the way is left alone";
}

TEST_F(HideseekCommand, CorruptStoreFileIsReportedAndKeptAside) {
    const auto dir = temp / "corrupt";
    std::filesystem::create_directories(dir);
    std::string garbage(4096, '\0');
    // A fixed pattern, the same in each run: the first bytes are 7, 138 and 18. It does not begin
    // like an SQLite file, and its exact bytes can be compared later.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) % 251);
    std::ofstream(dir / "store.sqlite3", std::ios::binary) << garbage;

    RunResult r = RunHideseek("--headless --frames 5 --data-dir " + dir.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("store.sqlite3"), std::string::npos) << "the error names the file:\n" << r.output;
    // The damaged file must be found under the new name with its bytes unchanged; starting over
    // with an empty store may not cost the player the old data.
    std::ifstream in(dir / "store.sqlite3.damaged-1", std::ios::binary);
    std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, garbage);
}

}  // namespace

namespace {

// Returns the event names in file order, which callers use to check what came first. A file that
// cannot be opened gives an empty list, so the counts fail instead of the reading.
std::vector<std::string> EventsOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> events;
    std::string line;
    while (std::getline(in, line)) {
        auto at = line.find("\"event\":\"");
        // The searched text is 9 characters long. In {"event":"caught"} it starts at 1, the name
        // at 10 and the closing quote is at 16, so the length is 16 - 9 - 1 = 6.
        if (at != std::string::npos) events.push_back(line.substr(at + 9, line.find('"', at + 9) - at - 9));
    }
    return events;
}

// Each match_end line agrees with the lines of its match: catches minus releases, the coins
// paid, the mode played; so no catch, release or payment goes unreported or twice.
void ExpectMatchEndsAgreeWithTheirLines(const std::string& path, const std::string& mode) {
    std::ifstream in(path);
    std::string line;
    // caught and coins belong to the current match, ends to the whole file.
    int caught = 0, coins = 0, ends = 0;
    while (std::getline(in, line)) {
        // A line that is not JSON, or lacks a key asked for with at(), throws and so fails the
        // test.
        const nlohmann::json j = nlohmann::json::parse(line);
        const std::string event = j.at("event");
        // The tallies restart at the start line, so anything reported between two matches is not
        // carried into the next. After caught, caught, released the match_end line must say 1.
        if (event == "match_start") caught = coins = 0;
        else if (event == "caught") ++caught;
        else if (event == "released") --caught;
        else if (event == "coins") coins += j.at("value").get<int>();
        else if (event == "match_end") {
            ++ends;
            EXPECT_EQ(j.at("mode"), mode) << line;
            EXPECT_EQ(j.at("caught"), caught) << line;
            EXPECT_EQ(j.at("coins"), coins) << line;
            EXPECT_TRUE(j.at("result") == "win" || j.at("result") == "lose") << line;
            EXPECT_GT(j.at("seconds").get<double>(), 0.0) << line;
            EXPECT_GE(j.at("level").get<int>(), 1) << line;
        }
    }
    // Without this a report with no match_end line would pass, as the checks above would never
    // run.
    EXPECT_GT(ends, 0) << path;
}

TEST_F(HideseekCommand, HeadlessMatchesInBothModesReportLevelsStartsAndEnds) {
    for (const char* mode : {"hide", "seek"}) {
        // One report per mode, so the second run does not write over the first.
        std::string path = temp.File(std::string("matches-") + mode + ".jsonl");
        RunResult r = RunHideseek(std::string("--headless --autoplay --mode ") + mode + " --matches 2 --seed 3 --report " + path);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        auto events = EventsOf(path);
        auto count = [&](const char* e) { return std::count(events.begin(), events.end(), e); };
        EXPECT_GE(count("level_loaded"), 2) << mode;
        EXPECT_EQ(count("match_start"), 2) << mode;
        EXPECT_EQ(count("match_end"), 2) << mode;
        auto firstStart = std::find(events.begin(), events.end(), "match_start");
        // If no level_loaded was reported, find gives end(), which is never before firstStart, so
        // the check fails as it should.
        EXPECT_LT(std::find(events.begin(), events.end(), "level_loaded"), firstStart);
        EXPECT_NE(r.output.find(std::string("mode=") + mode), std::string::npos);
        ExpectMatchEndsAgreeWithTheirLines(path, mode);
    }
}

TEST_F(HideseekCommand, ShippedContentValidates) {
    RunResult r = RunHideseek("--validate-content");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace

namespace {

TEST_F(HideseekCommand, AudioWavRendersTheRunsSoundOrFailsUpFront) {
    const std::string path = temp.File("run.wav");
    RunResult r = RunHideseek("--headless --frames 120 --audio-wav " + path);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // A 44-byte WAV header plus 2 bytes x 22050 samples x 2 seconds is 88244 bytes; 120 frames
    // count as two seconds. The tolerance of 2205 bytes is 0.05 seconds of sound.
    EXPECT_NEAR(static_cast<double>(std::filesystem::file_size(path)), 44 + 2 * 22050 * 2.0, 2 * 22050 * 0.05) << "two seconds, mono 16 bit";
    r = RunHideseek("--headless --frames 5 --audio-wav /nonexistent-folder/sound.wav");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("/nonexistent-folder/sound.wav"), std::string::npos) << r.output;
}

TEST_F(HideseekCommand, PaintDemoRunsHeadless) {
    RunResult r = RunHideseek("--headless --paint-demo --frames 5");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("run_end frames=5"), std::string::npos) << r.output;
}

}  // namespace

namespace {

TEST_F(HideseekCommand, SecondLoopPlaysHeadlessWithTheBotAndReportsItsMatches) {
    std::string path = temp.File("loop2.jsonl");
    RunResult r = RunHideseek("--loop2 --headless --autoplay --matches 3 --seed 2 --report " + path);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto events = EventsOf(path);
    EXPECT_EQ(std::count(events.begin(), events.end(), "match_end"), 3);
    // Only one load is required for the three matches, unlike the mode runs above, which need at
    // least two loads for two matches.
    EXPECT_GE(std::count(events.begin(), events.end(), "level_loaded"), 1);
    EXPECT_NE(r.output.find("matches=3"), std::string::npos) << r.output;
}

// The balance report: the same seed gives the same table, whatever the number of workers,
// and it leaves its JSON and its plot in the data folder.
TEST_F(HideseekCommand, BalanceReportIsReproducibleFromItsSeed) {
    auto run = [this](int workers) {
        // A folder per worker count, so the second run cannot find the first one's files and pass
        // on them.
        const std::string data = temp.File("balance-" + std::to_string(workers));
        RunResult r = RunHideseek("--balance --levels 1-2 --matches 2 --seed 7 --workers " + std::to_string(workers) +
                                  " --data-dir " + data);
        // ASSERT macros return without a value and cannot be used in a lambda that returns the
        // JSON, hence EXPECT.
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_NE(r.output.find("first catch"), std::string::npos) << r.output;
        // file_size throws when the plot is missing; the lower bound rejects an empty or stub
        // file.
        EXPECT_GT(std::filesystem::file_size(data + "/balance.png"), 1000u);
        std::ifstream in(data + "/balance.json");
        std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return json;
    };
    const std::string one = run(1);
    // Level 2 in the table shows that the upper end of --levels 1-2 is included.
    EXPECT_NE(one.find("\"level\": 2"), std::string::npos) << one;
    EXPECT_NE(one.find("\"skill\": \"casual\""), std::string::npos) << one;
    // The texts are compared byte for byte, so the row order may not depend on which worker
    // finishes first, and neither the worker count nor a running time may appear in the JSON.
    EXPECT_EQ(one, run(3));
}

}  // namespace

namespace {

// Without --matches or --autoplay nobody plays on for the player: the result screen stays.
TEST_F(HideseekCommand, AResultScreenWaitsForThePlayerWithoutMatchesOrAutoplay) {
    const std::string report = temp.File("wait.jsonl");
    // The frame count has to outlast the match: the single match_end shows it finished, and the
    // frames after it are those in which a next match could wrongly start.
    RunResult r = RunHideseek("--headless --mode hide --frames 3000 --report " + report);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto events = EventsOf(report);
    EXPECT_EQ(std::count(events.begin(), events.end(), "match_start"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "match_end"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "level_loaded"), 1) << "no next level or replay was chosen";
}

TEST_F(HideseekCommand, AutoplayWithoutAModePlaysBothRolesInTurn) {
    RunResult r = RunHideseek("--headless --autoplay --matches 2 --seed 4");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto first = r.output.find("match_start");
    ASSERT_NE(first, std::string::npos) << r.output;
    const auto hide = r.output.find("mode=hide", first);
    // first + 1 steps past the first match_start, so the inner search finds the second. If there
    // is none it gives npos, and searching from npos finds nothing either.
    const auto seek = r.output.find("mode=seek", r.output.find("match_start", first + 1));
    EXPECT_NE(hide, std::string::npos) << r.output;
    EXPECT_NE(seek, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("matches=2"), std::string::npos);
}

TEST_F(HideseekCommand, FewerMatchesThanAskedExitNonZeroAndSayWhy) {
    // 400 frames are too few to finish even one match. The arguments are valid, so the code is 1
    // and not the 2 of a refused command line.
    RunResult r = RunHideseek("--headless --autoplay --matches 3 --frames 400");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("played 0 of 3 matches"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("400 frames"), std::string::npos) << r.output;
}

TEST_F(HideseekCommand, HeadlessRelaunchesStayOnTheDayTheirClockStamps) {
    const std::string data = temp.File("days");
    // Three separate processes share one folder: each must count as a new session but all on one
    // active day.
    for (int run = 0; run < 3; ++run) ASSERT_EQ(RunHideseek("--headless --frames 5 --data-dir " + data).exitCode, 0);
    std::string error;
    auto store = engine::store::OpenStoreOrMemory(data, &error);
    // The fallback is an empty store in memory, which would read as a profile of zeros; the error
    // tells that apart from a real profile with wrong counts.
    ASSERT_TRUE(error.empty()) << error;
    const auto profile = nlohmann::json::parse(store->GetString("user_data", "{}"));
    EXPECT_EQ(profile.value("dayActive", 0), 1) << profile.dump();
    EXPECT_EQ(profile.value("session", 0), 3) << profile.dump();
}

// The debug overlay only looks: a match plays the same with it on, and a screenshot run takes
// it along.
TEST_F(HideseekCommand, DebugDrawChangesNothingOfTheMatchAndGoesIntoScreenshotRuns) {
    std::string hashes[2];
    for (int on = 0; on < 2; ++on) {
        // Separate folders give both runs the same fresh start, so the overlay is the only
        // difference between them.
        const std::string data = temp.File(on ? "debug-on" : "debug-off");
        RunResult r = RunHideseek("--headless --autoplay --mode seek --matches 1 --seed 3 --data-dir " + data +
                                  (on ? " --debug-draw" : ""));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        hashes[on] = StateHashOf(r.output);
    }
    EXPECT_FALSE(hashes[0].empty());
    EXPECT_EQ(hashes[0], hashes[1]);

    const std::string dir = temp.File("debug-shots");
    RunResult r = RunHideseek("--headless --frames 3 --debug-draw --screenshot-dir " + dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "final.png"));
}

TEST_F(HideseekCommand, AScreenshotRunSaysWhereThePicturesAre) {
    const std::string dir = temp.File("shots");
    RunResult r = RunHideseek("--headless --frames 3 --screenshot-dir " + dir);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The message must give the absolute path, whatever form the option had.
    EXPECT_NE(r.output.find("screenshots are in " + std::filesystem::absolute(dir).string()), std::string::npos)
        << r.output;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "final.png"));
}

}  // namespace
