// Bot matches of both modes traced with --trace, read back: the trace's shape, nobody leaves
// the level, every match ends, and no computer character runs in place.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TempFolder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs side by side: four processes per mode, 25 matches each.
constexpr int kProcessesPerMode = 4;
constexpr int kMatchesPerProcess = 25;

struct Sample {
    double t;
    double x, y, z;
    bool walking;
};

struct Match {
    json header;
    std::map<int, std::vector<Sample>> computer;  // computer characters' samples by id
    std::vector<json> samples;                    // every sample line
    bool ended = false;
};

struct Trace {
    std::vector<Match> matches;
    int stray = 0;  // lines outside a header .. match_end bracket
};

Trace ReadTrace(const fs::path& path) {
    Trace trace;
    std::ifstream in(path);
    std::string line;
    Match* open = nullptr;
    while (std::getline(in, line)) {
        json j = json::parse(line);
        const std::string type = j.at("type");
        if (type == "header") {
            trace.matches.push_back({});
            open = &trace.matches.back();
            open->header = j;
        } else if (!open) {
            ++trace.stray;
        } else if (type == "match_end") {
            open->ended = true;
            open = nullptr;
        } else if (type == "sample") {
            open->samples.push_back(j);
            if (j.at("player").get<bool>()) continue;
            const std::string role = j.at("role"), state = j.at("state");
            const bool walking = (role == "hider" && state == "Move") || (role == "seeker" && state == "Seek");
            const auto& p = j.at("pos");
            open->computer[j.at("id").get<int>()].push_back(
                {j.at("t").get<double>(), p[0].get<double>(), p[1].get<double>(), p[2].get<double>(), walking});
        }
    }
    return trace;
}

class TraceRuns : public ::testing::Test {
protected:
    // Plays every process of both modes at once; traces[mode] holds one per process.
    static void SetUpTestSuite() {
        folder_ = new TempFolder();
        const fs::path& dir = folder_->path();
        std::string cmd;
        for (const char* mode : {"hide", "seek"})
            for (int p = 0; p < kProcessesPerMode; ++p) {
                const std::string name = std::string(mode) + std::to_string(p);
                cmd += "./hideseek --headless --autoplay --mode " + std::string(mode) + " --matches " +
                       std::to_string(kMatchesPerProcess) + " --seed " + std::to_string(p + 1) + " --data-dir " +
                       (dir / (name + "-data")).string() + " --trace " + (dir / (name + ".jsonl")).string() +
                       " > " + (dir / (name + ".log")).string() + " 2>&1 & ";
            }
        cmd += "wait";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        for (const char* mode : {"hide", "seek"})
            for (int p = 0; p < kProcessesPerMode; ++p)
                traces_[mode].push_back(ReadTrace(dir / (std::string(mode) + std::to_string(p) + ".jsonl")));
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    static inline TempFolder* folder_ = nullptr;
    static inline std::map<std::string, std::vector<Trace>> traces_;
};

TEST_F(TraceRuns, EveryMatchHasAHeaderSamplesAndAMatchEnd) {
    for (const auto& [mode, traces] : traces_) {
        int matches = 0;
        for (const Trace& trace : traces) {
            EXPECT_EQ(trace.stray, 0) << mode;
            ASSERT_EQ(trace.matches.size(), static_cast<size_t>(kMatchesPerProcess)) << mode;
            for (const Match& m : trace.matches) {
                ++matches;
                EXPECT_TRUE(m.ended) << mode << " match without match_end";
                EXPECT_EQ(m.header.at("mode"), mode);
                EXPECT_GE(m.header.at("level").get<int>(), 1);
                // Seven characters every 0.1 s.
                ASSERT_FALSE(m.samples.empty());
                EXPECT_EQ(m.samples.size() % 7, 0u) << mode;
                const json& first = m.samples.front();
                for (const char* key : {"t", "id", "role", "player", "skin", "pos", "heading", "state", "speed", "boosters"})
                    EXPECT_TRUE(first.contains(key)) << key;
            }
        }
        EXPECT_GE(matches, 100) << mode;
    }
}

TEST_F(TraceRuns, NobodyEverLeavesTheLevel) {
    // The walkable bounds are the navigation mesh's, which keeps its build radius from the
    // border walls; the player's capsule may stand a little nearer to them.
    const double slack = 0.6;
    for (const auto& [mode, traces] : traces_)
        for (const Trace& trace : traces)
            for (const Match& m : trace.matches) {
                const auto& lo = m.header.at("bounds").at("min");
                const auto& hi = m.header.at("bounds").at("max");
                for (const json& s : m.samples) {
                    const auto& p = s.at("pos");
                    const double x = p[0], y = p[1], z = p[2];
                    ASSERT_TRUE(x >= lo[0].get<double>() - slack && x <= hi[0].get<double>() + slack &&
                                z >= lo[2].get<double>() - slack && z <= hi[2].get<double>() + slack &&
                                y >= lo[1].get<double>() - 1.0)
                        << mode << " level " << m.header.at("level") << ": " << s.dump();
                }
            }
}

TEST_F(TraceRuns, NoComputerCharacterRunsInPlace) {
    // In a walking state (a hider's Move, the seeker's Seek) for 2 s it covers 0.3 units.
    int stuck = 0;
    std::string first;
    for (const auto& [mode, traces] : traces_)
        for (const Trace& trace : traces)
            for (const Match& m : trace.matches)
                for (const auto& [id, samples] : m.computer) {
                    for (size_t i = 0; i < samples.size(); ++i) {
                        if (!samples[i].walking) continue;
                        size_t j = i;  // the first sample 2 s on, if the walk lasts that long
                        while (j < samples.size() && samples[j].walking && samples[j].t < samples[i].t + 2.0 - 1e-6) ++j;
                        if (j >= samples.size() || !samples[j].walking) {
                            i = j;  // the walk ends within 2 s: skip past it
                            continue;
                        }
                        const double moved = std::hypot(samples[j].x - samples[i].x, samples[j].z - samples[i].z);
                        if (moved < 0.3) {
                            ++stuck;
                            if (first.empty())
                                first = mode + " level " + m.header.at("level").dump() + " id " + std::to_string(id) +
                                        " at t=" + std::to_string(samples[i].t);
                            // One count per stuck walk.
                            while (i + 1 < samples.size() && samples[i + 1].walking) ++i;
                        }
                    }
                }
    EXPECT_EQ(stuck, 0) << "first: " << first;
}

}  // namespace
