/*
 * Routes SQLite's file calls through in-memory images, so a simulated power failure can decide
 * which unsynced changes survive. Open ties a named file's handle to the image of its path; Write
 * and Truncate alter the visible content and queue the change, and Sync makes the visible content
 * durable. Those three ask Failing first, which counts down to Cut and then refuses work until
 * RestorePower. Countdown, outage flag and images sit in one Impl, which the callbacks reach
 * through pAppData or the handle's owner.
 */
#include "PowerCutVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int64_t kSector = 512;

// One change not yet synced: a write of bytes at an offset, or a truncation to a size.
struct HeldChange {
    bool truncate = false;
    int64_t offset = 0;  // the new size for a truncation
    std::string bytes;
};

// A file as the disk holds it (durable) and as the programs see it (current).
struct Image {
    std::string durable;
    std::string current;
    // Oldest first. Replaying these on durable gives current, an invariant that Write, Truncate,
    // Sync and Cut all keep.
    std::vector<HeldChange> held;
};

void Apply(std::string& content, const HeldChange& change) {
    if (change.truncate) {
        content.resize(static_cast<size_t>(change.offset));
        return;
    }
    const size_t end = static_cast<size_t>(change.offset) + change.bytes.size();
    // A write past the end fills the gap with zeros: 512 bytes at offset 1024 of a 100-byte file
    // grow it to 1536, with bytes 100 to 1023 zero.
    if (content.size() < end) content.resize(end, '\0');
    std::memcpy(content.data() + change.offset, change.bytes.data(), change.bytes.size());
}

}  // namespace

struct PowerCutVfs::Impl {
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    std::mt19937_64 random;
    // Open handles keep pointers to these images, so the container must not move its elements when
    // others are added; a std::map does not. Images outlive Close, and since mapped writes never
    // go to the real file, they are the only place the written content exists.
    std::map<std::string, Image> images;
    // Counted operations left until the cut; 0 means no cut is armed.
    long countdown = 0;
    bool out = false;
    Stats stats;

    // At the cut each held-back change lands or not; a landing write may be torn.
    void Cut() {
        ++stats.cuts;
        out = true;
        countdown = 0;
        for (auto& [path, image] : images) {
            for (const HeldChange& change : image.held) {
                // Each change is decided on its own, so a later one may land where an earlier one
                // was lost, as when a disk reorders its cache.
                if (random() % 2 == 0) {
                    ++stats.writesLost;
                    continue;
                }
                ++stats.writesLanded;
                // Rounds up: 700 bytes count as 2 sectors, 4096 as 8. Sectors are measured from
                // the start of the write, not of the file.
                const int64_t sectors = (static_cast<int64_t>(change.bytes.size()) + kSector - 1) / kSector;
                // Truncations and single-sector writes land whole; a longer write is torn one time
                // in three.
                if (change.truncate || sectors < 2 || random() % 3 != 0) {
                    Apply(image.durable, change);
                    continue;
                }
                ++stats.writesTorn;
                for (int64_t s = 0; s < sectors; ++s) {
                    if (random() % 2 == 0) continue;
                    HeldChange piece;
                    piece.offset = change.offset + s * kSector;
                    // substr shortens the last piece, so the second sector of a 700-byte write
                    // carries 188 bytes.
                    piece.bytes = change.bytes.substr(static_cast<size_t>(s * kSector), kSector);
                    Apply(image.durable, piece);
                }
            }
            image.held.clear();
            // With the queue empty and both contents equal, reopened files start from what
            // survived.
            image.current = image.durable;
        }
    }
    // Counts one write, truncation or sync; true when the power fails at (or before) it.
    bool Failing() {
        if (out) return true;
        // After CutAfter(3) two operations succeed and the third triggers the cut. It fails before
        // its own change is queued or synced, so a failing sync leaves the earlier changes to
        // chance.
        if (countdown > 0 && --countdown == 0) Cut();
        return out;
    }
};

namespace {

struct ShimFile {
    // Must stay the first member: SQLite holds a pointer to it, and Shim casts that pointer back
    // to the whole struct.
    sqlite3_file base;
    PowerCutVfs::Impl* owner;
    Image* image;          // null: passes straight through
    sqlite3_file* real;    // the wrapped file, allocated right after this struct
};

// Rounds the struct size up to a multiple of 16, for instance 40 to 48, to keep the wrapped file
// behind it aligned.
constexpr int RealOffset() { return static_cast<int>((sizeof(ShimFile) + 15) / 16 * 16); }

ShimFile* Shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }
PowerCutVfs::Impl* Owner(sqlite3_vfs* vfs) { return static_cast<PowerCutVfs::Impl*>(vfs->pAppData); }

// Closes only the wrapped file. Unsynced changes stay queued in the image, so a later cut can
// still lose them.
int Close(sqlite3_file* f) { return Shim(f)->real->pMethods->xClose(Shim(f)->real); }

int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    ShimFile* s = Shim(f);
    if (!s->image) return s->real->pMethods->xRead(s->real, out, amount, offset);
    if (s->owner->out) return SQLITE_IOERR_READ;
    const std::string& c = s->image->current;
    // Clamping gives 0 for an offset beyond the end. Reading 512 bytes at 768 of a 1000-byte file
    // copies 232 and zeroes the other 280; SQLite requires that zero fill with a short read.
    const int64_t available = std::clamp<int64_t>(static_cast<int64_t>(c.size()) - offset, 0, amount);
    if (available > 0) std::memcpy(out, c.data() + offset, static_cast<size_t>(available));
    if (available == amount) return SQLITE_OK;
    std::memset(static_cast<char*>(out) + available, 0, static_cast<size_t>(amount - available));
    return SQLITE_IOERR_SHORT_READ;
}

int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    ShimFile* s = Shim(f);
    if (!s->image) return s->real->pMethods->xWrite(s->real, data, amount, offset);
    if (s->owner->Failing()) return SQLITE_IOERR_WRITE;
    HeldChange change{false, offset, std::string(static_cast<const char*>(data), static_cast<size_t>(amount))};
    Apply(s->image->current, change);
    // The queue takes the change over only after Apply has used it, because the move gives its
    // bytes away.
    s->image->held.push_back(std::move(change));
    return SQLITE_OK;
}

int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    ShimFile* s = Shim(f);
    if (!s->image) return s->real->pMethods->xTruncate(s->real, size);
    if (s->owner->Failing()) return SQLITE_IOERR_TRUNCATE;
    HeldChange change{true, size, {}};
    Apply(s->image->current, change);
    s->image->held.push_back(std::move(change));
    return SQLITE_OK;
}

int Sync(sqlite3_file* f, int flags) {
    ShimFile* s = Shim(f);
    if (!s->image) return s->real->pMethods->xSync(s->real, flags);
    if (s->owner->Failing()) return SQLITE_IOERR_FSYNC;
    s->image->durable = s->image->current;
    s->image->held.clear();
    return SQLITE_OK;
}

int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    ShimFile* s = Shim(f);
    if (!s->image) return s->real->pMethods->xFileSize(s->real, size);
    // The size comes from the image, as the wrapped file does not see the writes.
    if (s->owner->out) return SQLITE_IOERR_FSTAT;
    *size = static_cast<sqlite3_int64>(s->image->current.size());
    return SQLITE_OK;
}

// Locks, file controls, sector size and shared memory are the real file's.
int Lock(sqlite3_file* f, int level) { return Shim(f)->real->pMethods->xLock(Shim(f)->real, level); }
int Unlock(sqlite3_file* f, int level) { return Shim(f)->real->pMethods->xUnlock(Shim(f)->real, level); }
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Shim(f)->real->pMethods->xCheckReservedLock(Shim(f)->real, out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Shim(f)->real->pMethods->xFileControl(Shim(f)->real, op, arg);
}
int SectorSize(sqlite3_file* f) { return Shim(f)->real->pMethods->xSectorSize(Shim(f)->real); }
int DeviceCharacteristics(sqlite3_file* f) {
    return Shim(f)->real->pMethods->xDeviceCharacteristics(Shim(f)->real);
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Shim(f)->real->pMethods->xShmMap(Shim(f)->real, region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Shim(f)->real->pMethods->xShmLock(Shim(f)->real, offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Shim(f)->real->pMethods->xShmBarrier(Shim(f)->real); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Shim(f)->real->pMethods->xShmUnmap(Shim(f)->real, deleteFlag); }

// Version 2: shared memory, but no memory-mapped reads (they would bypass the images).
const sqlite3_io_methods kMethods = {
    2,          Close,     Read,         Write,    Truncate, Sync,     FileSize, Lock, Unlock, CheckReservedLock,
    FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap, nullptr, nullptr,
};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    PowerCutVfs::Impl* owner = Owner(vfs);
    ShimFile* s = Shim(file);
    s->owner = owner;
    s->image = nullptr;
    s->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + RealOffset());
    // SQLite closes a file after a failed open only if its method table is set, so this stays null
    // until the real open has succeeded.
    s->base.pMethods = nullptr;
    int rc = owner->real->xOpen(owner->real, name, s->real, flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    s->base.pMethods = &kMethods;
    // Pass-through files have no image: their writes neither advance the countdown nor get lost.
    if (!name || (flags & SQLITE_OPEN_DELETEONCLOSE)) return SQLITE_OK;
    // Handles on the same path share one image, and a reopened path finds its earlier one, so the
    // disk is read only the first time.
    auto [it, fresh] = owner->images.try_emplace(name);
    if (fresh) {
        // A file that was on disk before: its content is durable.
        sqlite3_int64 size = 0;
        if (s->real->pMethods->xFileSize(s->real, &size) == SQLITE_OK && size > 0) {
            it->second.durable.resize(static_cast<size_t>(size));
            s->real->pMethods->xRead(s->real, it->second.durable.data(), static_cast<int>(size), 0);
            it->second.current = it->second.durable;
        }
    }
    s->image = &it->second;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    PowerCutVfs::Impl* owner = Owner(vfs);
    if (owner->out) return SQLITE_IOERR_DELETE;
    // Forgets both content and queued changes, so a file created later under this name does not
    // inherit them. Deletion takes effect at once and is not counted towards the cut.
    owner->images.erase(name);
    return owner->real->xDelete(owner->real, name, syncDir);
}

int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return Owner(vfs)->real->xAccess(Owner(vfs)->real, name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return Owner(vfs)->real->xFullPathname(Owner(vfs)->real, name, size, out);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out) { return Owner(vfs)->real->xRandomness(Owner(vfs)->real, size, out); }
int SleepFor(sqlite3_vfs* vfs, int micros) { return Owner(vfs)->real->xSleep(Owner(vfs)->real, micros); }
int CurrentTime(sqlite3_vfs* vfs, double* out) { return Owner(vfs)->real->xCurrentTime(Owner(vfs)->real, out); }
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return Owner(vfs)->real->xCurrentTimeInt64(Owner(vfs)->real, out);
}
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return Owner(vfs)->real->xGetLastError(Owner(vfs)->real, size, out);
}

}  // namespace

PowerCutVfs::PowerCutVfs(uint64_t seed) : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.random.seed(seed);
    // Must come before the registration below, or the lookup could return this VFS itself.
    m.real = sqlite3_vfs_find(nullptr);
    // Version 2 brought xCurrentTimeInt64, which CurrentTimeInt64 forwards to.
    if (!m.real || m.real->iVersion < 2) throw std::runtime_error("PowerCutVfs: no default VFS of version 2 to wrap");
    m.vfs.iVersion = 2;
    // SQLite allocates this many bytes per file, which must hold the shim, its padding and the
    // wrapped file.
    m.vfs.szOsFile = RealOffset() + m.real->szOsFile;
    m.vfs.mxPathname = m.real->mxPathname;
    m.vfs.zName = "power-cut";
    m.vfs.pAppData = &m;
    m.vfs.xOpen = Open;
    m.vfs.xDelete = Delete;
    m.vfs.xAccess = Access;
    m.vfs.xFullPathname = FullPathname;
    m.vfs.xDlOpen = m.real->xDlOpen;
    m.vfs.xDlError = m.real->xDlError;
    m.vfs.xDlSym = m.real->xDlSym;
    m.vfs.xDlClose = m.real->xDlClose;
    m.vfs.xRandomness = Randomness;
    m.vfs.xSleep = SleepFor;
    m.vfs.xCurrentTime = CurrentTime;
    m.vfs.xGetLastError = GetLastError;
    m.vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(&m.vfs, 1);
}

// Databases opened through this VFS must be closed by now, since their handles point into Impl.
PowerCutVfs::~PowerCutVfs() {
    sqlite3_vfs_unregister(&impl_->vfs);
    sqlite3_vfs_register(impl_->real, 1);
}

void PowerCutVfs::CutAfter(long operations) { impl_->countdown = std::max(0L, operations); }
bool PowerCutVfs::powerIsOut() const { return impl_->out; }
// Contents need no work here because Cut has already settled them. An armed cut that has not fired
// is disarmed too, while the statistics keep adding up.
void PowerCutVfs::RestorePower() {
    impl_->out = false;
    impl_->countdown = 0;
}
const PowerCutVfs::Stats& PowerCutVfs::stats() const { return impl_->stats; }
