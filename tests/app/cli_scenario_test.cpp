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

namespace {

struct RunResult {
    int exitCode = -1;
    std::string output;
    double seconds = 0.0;
};

// Runs ./hideseek (the tests run in the build folder) with the arguments; stdout and stderr.
RunResult RunHideseek(const std::string& args) {
    // ctest runs each test in its own process, side by side: one data folder per process.
    std::string data = (std::filesystem::temp_directory_path() / ("hideseek-cli-test-" + std::to_string(getpid()))).string();
    bool ownDataDir = args.find("--data-dir") != std::string::npos;
    std::string cmd = "./hideseek " + (ownDataDir ? "" : "--data-dir " + data + " ") + args + " 2>&1";
    auto start = std::chrono::steady_clock::now();
    FILE* pipe = popen(cmd.c_str(), "r");
    RunResult r;
    if (!pipe) return r;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) r.output.append(buf.data(), n);
    int status = pclose(pipe);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string StateHashOf(const std::string& output) {
    auto at = output.find("state_hash=");
    return at == std::string::npos ? "" : output.substr(at + 11, 16);
}

TEST(HideseekCommand, HeadlessSixHundredFramesExitsZeroWellUnderASecond) {
    RunResult r = RunHideseek("--headless --frames 600");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_LT(r.seconds, 1.0);
    EXPECT_NE(r.output.find("run_end frames=600"), std::string::npos) << r.output;
}

TEST(HideseekCommand, BadArgumentsExitWithCodeTwo) {
    for (const char* args : {"--no-such-flag", "--frames abc", "--frames -3", "--seed", "--mode hunt", "--matches 0"}) {
        RunResult r = RunHideseek(std::string("--headless ") + args);
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
    }
}

TEST(HideseekCommand, ANumberOutsideItsRangeIsRefusedWithTheRangeStated) {
    const std::pair<const char*, const char*> cases[] = {
        {"--matches 198842", "1 to 10000"},
        {"--matches 0", "1 to 10000"},
        {"--frames 0", "1 to 100000000"},
        {"--frames 100000001", "1 to 100000000"},
        {"--seed -1", "0 to 18446744073709551615"},
        {"--seed 18446744073709551616", "0 to 18446744073709551615"},
        {"--seed 1e3", "0 to 18446744073709551615"},
    };
    for (auto [args, range] : cases) {
        RunResult r = RunHideseek(std::string("--headless ") + args);
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
        EXPECT_NE(r.output.find(range), std::string::npos) << args << "\n" << r.output;
        EXPECT_LT(r.output.size(), 300u) << args << "\n" << r.output;
    }
    RunResult widest = RunHideseek("--headless --frames 1 --seed 18446744073709551615");
    EXPECT_EQ(widest.exitCode, 0) << widest.output;
}

TEST(HideseekCommand, TwoHeadlessRunsWithOneSeedEndInTheSameState) {
    std::string a = StateHashOf(RunHideseek("--headless --frames 300 --seed 5").output);
    std::string b = StateHashOf(RunHideseek("--headless --frames 300 --seed 5").output);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST(HideseekCommand, ReportFileHoldsOneJsonObjectPerLine) {
    std::string path = (std::filesystem::temp_directory_path() / ("hideseek-cli-report-" + std::to_string(getpid()) + ".jsonl")).string();
    RunResult r = RunHideseek("--headless --frames 10 --report " + path);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(path);
    std::string line, last;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        EXPECT_EQ(line.rfind("{\"event\":", 0), 0u) << line;
        last = line;
    }
    EXPECT_GE(lines, 1);
    EXPECT_NE(last.find("\"run_end\""), std::string::npos);
}

TEST(HideseekCommand, UnwritableReportIsAClearErrorWithCodeTwo) {
    RunResult r = RunHideseek("--headless --frames 1 --report /nonexistent-folder/r.jsonl");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("/nonexistent-folder/r.jsonl"), std::string::npos) << r.output;
}

}  // namespace

namespace {

TEST(HideseekCommand, CorruptStoreFileIsReportedAndLeftUntouched) {
    auto dir = std::filesystem::temp_directory_path() / "hideseek-cli-corrupt";
    std::filesystem::create_directories(dir);
    std::string garbage(4096, '\0');
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 131 + 7) % 251);
    std::ofstream(dir / "store.sqlite3", std::ios::binary) << garbage;

    RunResult r = RunHideseek("--headless --frames 5 --data-dir " + dir.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("store.sqlite3"), std::string::npos) << "the error names the file:\n" << r.output;
    std::ifstream in(dir / "store.sqlite3", std::ios::binary);
    std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, garbage);
}

}  // namespace

namespace {

std::vector<std::string> EventsOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> events;
    std::string line;
    while (std::getline(in, line)) {
        auto at = line.find("\"event\":\"");
        if (at != std::string::npos) events.push_back(line.substr(at + 9, line.find('"', at + 9) - at - 9));
    }
    return events;
}

TEST(HideseekCommand, HeadlessMatchesInBothModesReportLevelsStartsAndEnds) {
    for (const char* mode : {"hide", "seek"}) {
        std::string path = (std::filesystem::temp_directory_path() / (std::string("hideseek-matches-") + mode + ".jsonl")).string();
        RunResult r = RunHideseek(std::string("--headless --autoplay --mode ") + mode + " --matches 2 --seed 3 --report " + path);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        auto events = EventsOf(path);
        auto count = [&](const char* e) { return std::count(events.begin(), events.end(), e); };
        EXPECT_GE(count("level_loaded"), 2) << mode;
        EXPECT_EQ(count("match_start"), 2) << mode;
        EXPECT_EQ(count("match_end"), 2) << mode;
        auto firstStart = std::find(events.begin(), events.end(), "match_start");
        EXPECT_LT(std::find(events.begin(), events.end(), "level_loaded"), firstStart);
        EXPECT_NE(r.output.find(std::string("mode=") + mode), std::string::npos);
    }
}

TEST(HideseekCommand, ShippedContentValidates) {
    RunResult r = RunHideseek("--validate-content");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace

namespace {

TEST(HideseekCommand, PaintDemoRunsHeadless) {
    RunResult r = RunHideseek("--headless --paint-demo --frames 5");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("run_end frames=5"), std::string::npos) << r.output;
}

}  // namespace

namespace {

TEST(HideseekCommand, SecondLoopPlaysHeadlessWithTheBotAndReportsItsMatches) {
    std::string path = (std::filesystem::temp_directory_path() / ("hideseek-loop2-" + std::to_string(getpid()) + ".jsonl")).string();
    RunResult r = RunHideseek("--loop2 --headless --autoplay --matches 3 --seed 2 --report " + path);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto events = EventsOf(path);
    EXPECT_EQ(std::count(events.begin(), events.end(), "match_end"), 3);
    EXPECT_GE(std::count(events.begin(), events.end(), "level_loaded"), 1);
    EXPECT_NE(r.output.find("matches=3"), std::string::npos) << r.output;
}

}  // namespace
