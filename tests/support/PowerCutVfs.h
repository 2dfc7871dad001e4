#pragma once
// PowerCutVfs: a SQLite file layer that can "cut the power". While it lives it is the default
// VFS of the process, wrapping the one that was (locks and shared memory stay the real
// ones). File contents are held in memory per path as the disk would hold them: what was
// synced is durable; every write or truncation since a file's last sync is held back, as in
// an operating system's cache. CutAfter(n) arms the cut: at the n-th write, truncation or
// sync from then on the power fails. Each held-back change then reaches the disk or not at
// random, a write that reaches it may be torn (only some of its 512-byte sectors land), and
// every later read, write or sync fails until RestorePower. Files reopened afterwards see
// exactly what survived.
//
//   PowerCutVfs vfs(seed);
//   vfs.CutAfter(12);
//   { auto store = SqliteStore::Open(dir, nullptr); ...; store->Flush(); }   // may fail
//   vfs.RestorePower();
//   auto store = SqliteStore::Open(dir, &error);   // must open, holding the flushed values
//
// Temporary files SQLite opens without a name pass straight through. Not thread-safe.
#include <cstdint>
#include <memory>

class PowerCutVfs {
public:
    struct Stats {
        long cuts = 0;            // times the power failed
        long writesLost = 0;      // held-back writes and truncations that never reached the disk
        long writesLanded = 0;    // held-back ones that did reach it at the cut
        long writesTorn = 0;      // of those, writes of which only some sectors landed
    };

    explicit PowerCutVfs(uint64_t seed);
    ~PowerCutVfs();
    PowerCutVfs(const PowerCutVfs&) = delete;
    PowerCutVfs& operator=(const PowerCutVfs&) = delete;

    // The power fails at the n-th write, truncation or sync from now (n >= 1); 0 disarms.
    void CutAfter(long operations);
    bool powerIsOut() const;
    // Power back: files can be read and written again (what survived the cut).
    void RestorePower();
    const Stats& stats() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
