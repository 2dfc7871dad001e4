/*
 * Expands the options into a flat list of jobs, plays them in this process or in forked workers,
 * and groups the outcomes into rows that the table and JSON writers format. A job's index ties the
 * stages together: outcomes[i] belongs to jobs[i], and workers send the index back with each
 * result. Forking gives each worker its own copy of the process-wide profile and store that a
 * match uses, so matches can run side by side. Each job's seed depends on the job and the run's
 * seed, not on the worker that plays it.
 */
#include "balance/BalanceReport.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <tuple>

#include <nlohmann/json.hpp>

namespace {

const char* ModeText(GameMode mode) { return mode == GameMode::Seek ? "seek" : "hide"; }

// The order is fixed by the options, and the forked workers inherit this very list, so an index
// means the same job on both sides of the pipe.
std::vector<BalanceJob> MakeJobs(const BalanceOptions& o) {
    std::vector<BalanceJob> jobs;
    for (int level = o.firstLevel; level <= o.lastLevel; ++level)
        for (GameMode mode : {GameMode::Hide, GameMode::Seek})
            for (BotSkill skill : o.skills)
                for (int m = 0; m < o.matches; ++m) jobs.push_back({level, mode, skill, m});
    return jobs;
}

BalanceOutcome Play(const BalanceOptions& o, const BalanceJob& job) {
    return PlayBalanceMatch(*o.levels, *o.skins, job, BalanceMatchSeed(o.seed, job));
}

// One line per finished match on a worker's pipe: job index and outcome.
std::string EncodeOutcome(size_t index, const BalanceOutcome& r) {
    char line[160];
    // 17 significant digits bring a double back exactly, so a run split over workers gives the
    // same means as one played in this process.
    std::snprintf(line, sizeof line, "%zu %d %d %d %d %.17g %.17g\n", index, r.decided, r.won, r.caught, r.rescued,
                  r.firstCatch, r.length);
    return line;
}

bool DecodeOutcome(const std::string& line, size_t& index, BalanceOutcome& r) {
    int decided = 0, won = 0;
    // A line lacking any of the 7 fields is refused; index and r may be partly written by then, so
    // the caller must not use them after false.
    if (std::sscanf(line.c_str(), "%zu %d %d %d %d %lf %lf", &index, &decided, &won, &r.caught, &r.rescued,
                    &r.firstCatch, &r.length) != 7)
        return false;
    r.decided = decided != 0;
    r.won = won != 0;
    return true;
}

void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // A write to a pipe may take just part of the text, so the loop goes on from where it
        // stopped. This runs in a worker, where a failed write ends the process with a nonzero
        // status that the parent notices in waitpid.
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) _exit(3);
        done += static_cast<size_t>(n);
    }
}

// Plays the jobs in `workers` child processes, worker w taking every job whose index is w
// modulo the count. False with *error when a worker failed.
bool PlayInWorkers(const BalanceOptions& o, const std::vector<BalanceJob>& jobs, int workers,
                   std::vector<BalanceOutcome>& outcomes, std::string* error) {
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::string pending;
    };
    std::vector<Worker> pool(static_cast<size_t>(workers));
    // Text still buffered in stdio would be copied into each child by fork and could be printed
    // more than once.
    std::fflush(nullptr);
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (pipe(fds) != 0) {
            *error = "cannot create a pipe for a worker";
            // Leaves the start loop but not the function: workers already running are still read
            // to their end and reaped below, and the error set here makes the result false.
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            for (size_t j = static_cast<size_t>(w); j < jobs.size(); j += static_cast<size_t>(workers))
                WriteAll(fds[1], EncodeOutcome(j, Play(o, jobs[j])));
            close(fds[1]);
            // _exit skips the exit handlers and static destructors that the child inherited from
            // the parent.
            _exit(0);
        }
        // The parent has to drop its copy of the write end: a read reports the end of the stream
        // once no process holds that end open. Closing it before the next fork also keeps later
        // workers from inheriting it.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            *error = "cannot start a worker process";
            break;
        }
        pool[static_cast<size_t>(w)] = {pid, fds[0], {}};
    }
    std::vector<uint8_t> got(jobs.size(), 0);
    size_t done = 0;
    for (;;) {
        std::vector<pollfd> fds;
        for (const Worker& w : pool)
            if (w.fd >= 0) fds.push_back({w.fd, POLLIN, 0});
        // Finished workers have fd -1 and are left out, so the list runs empty when the last pipe
        // has closed.
        if (fds.empty()) break;
        // Waits without a timeout; a signal can interrupt the call, and the list is then rebuilt
        // and the wait resumed.
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        for (Worker& w : pool) {
            if (w.fd < 0) continue;
            bool ready = false;
            // Tests for any event, not just POLLIN: a worker that has exited may show up as a
            // hang-up alone, and the read below then returns 0 and retires its pipe.
            for (const pollfd& p : fds)
                if (p.fd == w.fd && p.revents) ready = true;
            if (!ready) continue;
            char buffer[4096];
            const ssize_t n = read(w.fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(w.fd);
                w.fd = -1;
                continue;
            }
            w.pending.append(buffer, static_cast<size_t>(n));
            // A read can end in the middle of a line or hold several: complete lines are taken off
            // the front, and the unfinished tail waits in pending for the next read.
            for (size_t end; (end = w.pending.find('\n')) != std::string::npos;) {
                size_t index = 0;
                BalanceOutcome r;
                // The index is checked before it is used to address outcomes, and got makes a
                // repeated index count once, so done equals jobs.size() just when each job has its
                // result.
                if (DecodeOutcome(w.pending.substr(0, end), index, r) && index < jobs.size() && !got[index]) {
                    outcomes[index] = r;
                    got[index] = 1;
                    ++done;
                    // Called in the parent in order of arrival, so the count rises by one each
                    // time whichever job finished.
                    if (o.progress) o.progress(static_cast<int>(done), static_cast<int>(jobs.size()));
                }
                w.pending.erase(0, end + 1);
            }
        }
    }
    for (const Worker& w : pool) {
        if (w.pid <= 0) continue;
        int status = 0;
        // Reaps the child so that it doesn't stay behind as a zombie. The pipes are closed by now,
        // so no worker can still be blocked on a full one.
        waitpid(w.pid, &status, 0);
        // Death by a signal counts as failure like a nonzero exit status; an error recorded
        // earlier is kept, as it came first.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            if (error->empty()) *error = "a worker process failed";
    }
    if (error->empty() && done != jobs.size()) *error = "a worker process ended before its matches were played";
    return error->empty();
}

double Mean(double sum, int n) { return n > 0 ? sum / n : 0.0; }

}  // namespace

// The Wilson score interval, which stays useful for few matches and for rates of 0 or 1. With z =
// 1.6448536, 5 wins of 10 give about 0.27 to 0.73, and 0 of 10 give 0 to about 0.21, where p plus
// or minus an error term would shrink to a point. Without matches nothing is known, hence 0 to 1.
void WinInterval(int wins, int n, double z, double& low, double& high) {
    if (n <= 0) {
        low = 0.0;
        high = 1.0;
        return;
    }
    const double p = static_cast<double>(wins) / n, z2 = z * z;
    const double centre = (p + z2 / (2.0 * n)) / (1.0 + z2 / n);
    const double half = z / (1.0 + z2 / n) * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n));
    low = std::max(0.0, centre - half);
    high = std::min(1.0, centre + half);
}

std::vector<BalanceRow> SummariseBalance(const std::vector<BalanceJob>& jobs, const std::vector<BalanceOutcome>& outcomes) {
    struct Sums {
        BalanceRow row;
        double caught = 0, rescued = 0, first = 0, length = 0;
    };
    // The key sorts the rows by level, then by the mode's enum value, then casual before the other
    // skill, whatever order the jobs came in.
    std::map<std::tuple<int, int, int>, Sums> groups;
    for (size_t i = 0; i < jobs.size() && i < outcomes.size(); ++i) {
        const BalanceJob& j = jobs[i];
        const BalanceOutcome& r = outcomes[i];
        Sums& s = groups[{j.level, static_cast<int>(j.mode), j.skill == BotSkill::Casual ? 0 : 1}];
        s.row.level = j.level;
        s.row.mode = j.mode;
        s.row.skill = j.skill;
        ++s.row.matches;
        s.row.wins += r.won;
        // An undecided match counts in matches but not in wins, so it lowers the win rate just as
        // a loss does.
        s.row.undecided += !r.decided;
        s.caught += r.caught;
        s.rescued += r.rescued;
        s.length += r.length;
        // -1 marks a match without a catch and must stay out of the sum: catches at 10 and 20
        // seconds plus one match without give a mean of 15 over 2, not 29 / 3.
        if (r.firstCatch >= 0.0) {
            ++s.row.matchesWithCatch;
            s.first += r.firstCatch;
        }
    }
    std::vector<BalanceRow> rows;
    for (auto& [key, s] : groups) {
        BalanceRow row = s.row;
        row.winRate = Mean(row.wins, row.matches);
        WinInterval(row.wins, row.matches, 1.6448536, row.winLow, row.winHigh);
        row.meanCaught = Mean(s.caught, row.matches);
        row.meanRescued = Mean(s.rescued, row.matches);
        row.meanFirstCatch = Mean(s.first, row.matchesWithCatch);
        row.meanLength = Mean(s.length, row.matches);
        rows.push_back(row);
    }
    return rows;
}

BalanceReport RunBalance(const BalanceOptions& o) {
    BalanceReport report;
    report.seed = o.seed;
    report.firstLevel = o.firstLevel;
    report.lastLevel = o.lastLevel;
    report.matches = o.matches;
    report.skills = o.skills;
    const auto started = std::chrono::steady_clock::now();
    const std::vector<BalanceJob> jobs = MakeJobs(o);
    std::vector<BalanceOutcome> outcomes(jobs.size());
    // No more workers than jobs: 8 workers for 5 jobs become 5. An empty job list still gives 1,
    // which takes the loop below and plays nothing.
    const int workers = std::max(1, std::min(o.workers, static_cast<int>(jobs.size())));
    report.workers = workers;
    if (workers == 1) {
        for (size_t j = 0; j < jobs.size(); ++j) {
            outcomes[j] = Play(o, jobs[j]);
            if (o.progress) o.progress(static_cast<int>(j + 1), static_cast<int>(jobs.size()));
        }
    } else if (!PlayInWorkers(o, jobs, workers, outcomes, &report.error)) {
        // The report goes back with its error set and no rows, so outcomes that did arrive are not
        // summarised as if the run were whole.
        return report;
    }
    report.rows = SummariseBalance(jobs, outcomes);
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

std::string FormatBalanceTable(const BalanceReport& report) {
    std::ostringstream out;
    char line[200];
    std::snprintf(line, sizeof line, "Balance: levels %d-%d, %d matches per level, mode and skill, seed %llu\n",
                  report.firstLevel, report.lastLevel, report.matches, static_cast<unsigned long long>(report.seed));
    out << line;
    out << "level  mode  skill    wins  win rate   90% interval   catches  rescues  first catch  length\n";
    for (const BalanceRow& r : report.rows) {
        // Stays in place when no match of the row had a catch; a mean of 0.0 s would read as an
        // instant catch.
        char first[16] = "    -";
        if (r.matchesWithCatch > 0) std::snprintf(first, sizeof first, "%5.1f s", r.meanFirstCatch);
        std::snprintf(line, sizeof line, "%5d  %-4s  %-6s  %2d/%-3d  %5.1f %%   %5.1f-%5.1f %%  %7.2f  %7.2f  %11s  %5.1f s%s\n",
                      r.level, ModeText(r.mode), BotSkillName(r.skill), r.wins, r.matches, 100.0 * r.winRate,
                      100.0 * r.winLow, 100.0 * r.winHigh, r.meanCaught, r.meanRescued, first, r.meanLength,
                      r.undecided ? "  (undecided matches!)" : "");
        out << line;
    }
    return out.str();
}

nlohmann::json BalanceJson(const BalanceReport& report) {
    nlohmann::json rows = nlohmann::json::array();
    for (const BalanceRow& r : report.rows) {
        nlohmann::json row = {{"level", r.level},
                              {"mode", ModeText(r.mode)},
                              {"skill", BotSkillName(r.skill)},
                              {"matches", r.matches},
                              {"wins", r.wins},
                              {"undecided", r.undecided},
                              {"winRate", r.winRate},
                              {"winRate90", {r.winLow, r.winHigh}},
                              {"meanCatches", r.meanCaught},
                              {"meanRescues", r.meanRescued},
                              {"matchesWithCatch", r.matchesWithCatch},
                              {"meanFirstCatchSeconds", nullptr},
                              {"meanLengthSeconds", r.meanLength}};
        // Replaces the null set above, so readers can tell "no catch" from a catch at 0 seconds.
        if (r.matchesWithCatch > 0) row["meanFirstCatchSeconds"] = r.meanFirstCatch;
        rows.push_back(std::move(row));
    }
    nlohmann::json skills = nlohmann::json::array();
    for (BotSkill s : report.skills) skills.push_back(BotSkillName(s));
    // The seed is written as a string because many JSON readers hold numbers as doubles, which are
    // exact for integers just up to 2^53: 9007199254740993 would come back as 9007199254740992 and
    // replay other matches.
    return {{"seed", std::to_string(report.seed)},
            {"levels", {report.firstLevel, report.lastLevel}},
            {"matchesPerLevel", report.matches},
            {"skills", skills},
            {"rows", rows}};
}
