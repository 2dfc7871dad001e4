// Durability of the SQLite store: a crash after Flush keeps the flushed values and loses the
// rest; a damaged store is kept aside and a new one starts; a healthy file the store cannot
// use is reported and never touched; one process per data folder.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <random>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

using namespace engine::store;

namespace {

// Binary mode keeps every byte as it is on disk. A file that cannot be opened reads as an empty
// string, so the tests below assert that their first copy is not empty before comparing with it.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces whatever the file held. The stream is flushed and closed when the function returns, so
// the caller can open the file straight away.
void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

// Runs body in a child process that is expected to kill itself with SIGKILL.
void RunInChildKilledBySigkill(const std::function<void()>& body) {
    // The child works on a copy of this process's memory, so a gtest failure recorded there would
    // never reach the parent. The body therefore reports trouble through its exit code.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        body();
        ::raise(SIGKILL);
        ::_exit(3);  // not reached
    }
    int status = 0;
    // Waiting also makes sure the child is gone before the caller opens the same folder, which
    // admits one open store at a time.
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A body that gave up with _exit(2) ended without a signal, so a failed open or flush in the
    // child fails here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child did not die by SIGKILL, status " << status;
}

TEST(SqliteStoreCrash, AFlushedValueSurvivesSigkillAndAnUnflushedOneDoesNot) {
    TempFolder folder;
    {
        // This store is closed by the end of the block, before the fork: an SQLite connection must
        // not be carried into a child process, and the child has to open the folder itself.
        auto store = SqliteStore::Open(folder.path(), nullptr);
        ASSERT_TRUE(store);
        store->SetString("user_data", "old profile");
        ASSERT_TRUE(store->Flush());
    }
    RunInChildKilledBySigkill([&] {
        auto store = SqliteStore::Open(folder.path(), nullptr);
        if (!store) ::_exit(2);
        store->SetInt("coin", 150);
        store->SetString("user_data", "new profile");
        if (!store->Flush()) ::_exit(2);
        // Three kinds of unflushed change follow: a new key, an overwrite and a delete of a
        // flushed key. Each has its own check after the reopen.
        store->SetInt("unflushed", 9);
        store->SetString("user_data", "newer profile, never flushed");
        store->DeleteKey("coin");
    });

    std::string error;
    auto store = SqliteStore::Open(folder.path(), &error);
    ASSERT_TRUE(store) << error;
    // The value 150 proves two things at once: the flush landed, and the later unflushed DeleteKey
    // did not. A lost key would give -1.
    EXPECT_EQ(store->GetInt("coin", -1), 150);
    EXPECT_EQ(store->GetString("user_data"), "new profile");
    EXPECT_FALSE(store->HasKey("unflushed"));
}

TEST(SqliteStoreCrash, AKillInTheMiddleOfManyFlushesLeavesTheLastCommittedState) {
    TempFolder folder;
    RunInChildKilledBySigkill([&] {
        auto store = SqliteStore::Open(folder.path(), nullptr);
        if (!store) ::_exit(2);
        // Both keys get the same number in each round, so a reopened store showing two different
        // numbers would reveal a flush that was only half committed.
        for (int i = 1; i <= 50; ++i) {
            store->SetInt("counter", i);
            store->SetString("copy", std::to_string(i));
            if (!store->Flush()) ::_exit(2);
        }
        store->SetInt("counter", 51);
    });
    auto store = SqliteStore::Open(folder.path(), nullptr);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("counter"), 50);
    EXPECT_EQ(store->GetString("copy"), "50") << "both keys of one flush commit together";
}

// One way to spoil a store file, shared by two suites. The name becomes part of the test's name,
// so it may hold only letters, digits and underscores.
struct BadFile {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* expected;  // part of the error text
};
// gtest finds this by argument type and prints the name in place of the struct's raw bytes.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

// The standard fixes the output of mt19937 for a given seed, so every run tests the same bytes.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(gen() & 0xff);
    return bytes;
}

// A store whose kv index misses a row: quick_check passes it, integrity_check does not.
void MakeIndexMissingARow(const std::filesystem::path& f) {
    sqlite3* db = nullptr;
    sqlite3_open(f.c_str(), &db);
    // The index is built as a partial one, so it holds user_data but not coin, whose type is
    // 'int'. Rewriting its SQL in sqlite_master then drops the WHERE clause: the schema now
    // promises an entry for both rows while the index still has one.
    sqlite3_exec(db,
                 "CREATE TABLE kv(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
                 "CREATE INDEX kv_type ON kv(type) WHERE type <> 'int';"
                 "INSERT INTO kv VALUES('coin', 'int', 5), ('user_data', 'string', '{}');"
                 "PRAGMA writable_schema=ON;"
                 "UPDATE sqlite_master SET sql='CREATE INDEX kv_type ON kv(type)' WHERE name='kv_type';",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Files in this suite are beyond use, so opening succeeds with a fresh store. BadStoreFile below
// covers healthy files, where opening must fail instead.
class DamagedStoreFile : public testing::TestWithParam<BadFile> {};

// The header case passes the length 16 because the text has 15 characters and its NUL belongs to
// the header; without the length the string would stop before the NUL. With 4080 random bytes it
// makes 4096.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStoreFile,
    testing::Values(BadFile{"RandomBytes", [](const auto& f) { WriteAll(f, RandomBytes(8192, 7)); }, "not a SQLite database"},
                    BadFile{"SqliteHeaderThenGarbage",
                            [](const auto& f) { WriteAll(f, std::string("SQLite format 3\0", 16) + RandomBytes(4080, 11)); },
                            "damaged"},
                    BadFile{"OneByte", [](const auto& f) { WriteAll(f, "x"); }, "shorter than a database header"},
                    BadFile{"IndexMissingARow", MakeIndexMissingARow, "damaged SQLite database"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_P(DamagedStoreFile, IsKeptAsideByteForByteAndANewStoreStarts) {
    TempFolder folder;
    const auto file = folder / "store.sqlite3";
    GetParam().make(file);
    const std::string before = ReadAll(file);
    ASSERT_FALSE(before.empty());

    // Opening succeeds here, so the damage is reported through the log and not as a failed open.
    // The capture has to exist before the call.
    engine::LogCapture log;
    std::string error;
    auto store = SqliteStore::Open(folder.path(), &error);
    ASSERT_TRUE(store) << error;
    const std::string aside = file.string() + ".damaged-1";
    EXPECT_EQ(ReadAll(aside), before) << "nothing of the damaged file is lost";
    EXPECT_EQ(log.Count(GetParam().expected), 1) << (log.lines().empty() ? "" : log.lines().front());
    EXPECT_EQ(log.Count(aside), 1);
    store->SetInt("music", 0);
    ASSERT_TRUE(store->Flush());
    // Closes the store so that the folder can be opened again and the file can be swapped
    // underneath it.
    store.reset();

    GetParam().make(file.string() + ".next");  // a second damaged file is kept beside the first
    // The rename replaces the healthy store file just written, so the next open meets damage a
    // second time.
    std::filesystem::rename(file.string() + ".next", file);
    store = SqliteStore::Open(folder.path(), &error);
    ASSERT_TRUE(store) << error;
    // The first copy must not be overwritten; the second one gets the next free number.
    EXPECT_EQ(ReadAll(aside), before);
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged-2"));
}

TEST(SqliteStoreLock, ASecondOpenOfOneDataFolderIsRefusedUntilTheFirstCloses) {
    TempFolder folder;
    auto first = SqliteStore::Open(folder.path(), nullptr);
    ASSERT_TRUE(first);
    std::string error;
    // Both opens happen in this one process, so the lock must also refuse a second store of its
    // own process, which a plain fcntl record lock would not do.
    EXPECT_FALSE(SqliteStore::Open(folder.path(), &error));
    EXPECT_NE(error.find("another hideseek process is using this data folder"), std::string::npos) << error;
    // The fall-back never leaves the caller without a store here: a refused folder gives one that
    // lives in memory.
    auto fallback = OpenStoreOrMemory(folder.path(), &error);
    EXPECT_NE(dynamic_cast<MemoryStore*>(fallback.get()), nullptr);
    first.reset();
    EXPECT_TRUE(SqliteStore::Open(folder.path(), &error)) << error;
}

class BadStoreFile : public testing::TestWithParam<BadFile> {};

INSTANTIATE_TEST_SUITE_P(
    Files, BadStoreFile,
    testing::Values(
        BadFile{"DatabaseWithAnotherKvTable",
                [](const auto& f) {
                    sqlite3* db = nullptr;
                    sqlite3_open(f.c_str(), &db);
                    // The file is valid SQLite and has a table named kv, but its columns are a and
                    // b, so only a check of the columns can tell that it is not a store.
                    sqlite3_exec(db, "CREATE TABLE kv(a INTEGER, b TEXT); INSERT INTO kv VALUES(1,'x');", nullptr, nullptr, nullptr);
                    sqlite3_close(db);
                },
                "expected (key, type, value)"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_P(BadStoreFile, GivesAnErrorNamingTheFileAndLeavesItByteForByte) {
    TempFolder folder;
    const auto file = folder / "store.sqlite3";
    GetParam().make(file);
    const std::string before = ReadAll(file);
    ASSERT_FALSE(before.empty());

    std::string error;
    EXPECT_FALSE(SqliteStore::Open(folder.path(), &error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    // Even switching a database to WAL mode rewrites bytes of its header, so the table must be
    // checked before any such setting is applied.
    EXPECT_EQ(ReadAll(file), before);

    // The fall-back carries on in memory and still leaves the file alone.
    auto fallback = OpenStoreOrMemory(folder.path(), &error);
    ASSERT_NE(dynamic_cast<MemoryStore*>(fallback.get()), nullptr);
    fallback->SetInt("music", 0);
    EXPECT_TRUE(fallback->Flush());
    EXPECT_EQ(fallback->GetInt("music", 1), 0);
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal"));
}

}  // namespace

namespace {

// A file layer whose disk is full: files open and read as usual (the real layer's), every
// write fails with SQLITE_FULL. While it lives it is the process's default.
class FullDiskVfs {
public:
    // Copying the real layer keeps its other callbacks, such as delete and access; only the name,
    // file size, app data and open are replaced.
    FullDiskVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "hs-full-disk";
        // SQLite allocates this many bytes for each open file: the wrapper first, the real layer's
        // own file object right after it.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        // SQLite keeps the pointer, not a copy, so this object must stay at its address until it
        // is unregistered.
        sqlite3_vfs_register(&vfs_, 1);
    }
    // Runs before vfs_ is gone, then makes the real layer the default again. Files opened through
    // this layer must be closed by then.
    ~FullDiskVfs() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }

private:
    // The base has to come first, because SQLite passes a sqlite3_file pointer that is cast back
    // to File.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FullDiskVfs*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        // SQLite calls xClose even after a failed open if the methods are set, so they stay null
        // until the real open has worked.
        f->base.pMethods = nullptr;
        // The real layer gets its own vfs pointer, and so its own app data, not this wrapper's.
        const int rc = self->real_->xOpen(self->real_, name, f->real, flags, outFlags);
        if (rc == SQLITE_OK && f->real->pMethods) f->base.pMethods = &kMethods;
        return rc;
    }

    // Version 1: no shared memory, so SQLite keeps to its rollback journal.
    static constexpr sqlite3_io_methods kMethods = {
        1,
        [](sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); },
        [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) { return R(f)->pMethods->xRead(R(f), b, n, at); },
        [](sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_FULL; },
        [](sqlite3_file* f, sqlite3_int64 size) { return R(f)->pMethods->xTruncate(R(f), size); },
        [](sqlite3_file* f, int flags) { return R(f)->pMethods->xSync(R(f), flags); },
        [](sqlite3_file* f, sqlite3_int64* size) { return R(f)->pMethods->xFileSize(R(f), size); },
        [](sqlite3_file* f, int lock) { return R(f)->pMethods->xLock(R(f), lock); },
        [](sqlite3_file* f, int lock) { return R(f)->pMethods->xUnlock(R(f), lock); },
        [](sqlite3_file* f, int* out) { return R(f)->pMethods->xCheckReservedLock(R(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return R(f)->pMethods->xFileControl(R(f), op, arg); },
        [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); },
        [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); },
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
};

TEST(SqliteStoreFullDisk, OpeningOnAFullDiskSaysSoAndLeavesNoFileBehind) {
    engine::LogCapture log;
    TempFolder dir;
    std::string error;
    {
        // The block ends the full disk before the last open, which needs the real layer back.
        FullDiskVfs full;
        EXPECT_EQ(SqliteStore::Open(dir.path(), &error), nullptr);
    }
    EXPECT_NE(error.find("disk full"), std::string::npos) << error;
    // Any entry counts, including a journal or an empty database file.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        ADD_FAILURE() << "left behind: " << entry.path().filename();
    EXPECT_NE(SqliteStore::Open(dir.path(), &error), nullptr) << "the folder stays usable: " << error;
}

}  // namespace
