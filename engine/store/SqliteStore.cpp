// The SQLite back end of the key-value store. The file is verified before anything is
// written to it (the WAL switch rewrites the header), so a file that is not a healthy store
// is reported and left exactly as it was.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <limits>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace engine::store {

namespace fs = std::filesystem;

namespace {

const char* TypeName(StoredValue::Type t) {
    switch (t) {
        case StoredValue::Type::Int: return "int";
        case StoredValue::Type::Float: return "float";
        case StoredValue::Type::String: return "string";
    }
    return "int";
}

void SetError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// Runs one statement with no parameters; false (and *message) on failure.
bool Exec(sqlite3* db, const char* sql, std::string* message) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc == SQLITE_OK) return true;
    // A full disk is named as such: SQLite's own text ("database or disk is full") sends
    // people looking for a damaged database.
    const bool full = (rc & 0xff) == SQLITE_FULL || sqlite3_system_errno(db) == ENOSPC;
    if (message) *message = full ? "disk full" : err ? err : sqlite3_errstr(rc);
    sqlite3_free(err);
    return false;
}

struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

// Moves a damaged store (and its journal files) to <name>.damaged-<n>, the first free n, so
// nothing of it is lost and a new store can take its place. The new name, or "" on failure.
std::string SetAside(const fs::path& file) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        const fs::path aside = file.string() + ".damaged-" + std::to_string(n);
        if (fs::exists(aside, ec)) continue;
        fs::rename(file, aside, ec);
        if (ec) return "";
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            if (fs::exists(file.string() + suffix, ec)) fs::rename(file.string() + suffix, aside.string() + suffix, ec);
        return aside.string();
    }
    return "";
}

// Removes what a failed open created (the file and its journal files), leaving what was there.
void RemoveCreated(const fs::path& file, bool fileExisted, const std::vector<bool>& sidecarsExisted) {
    std::error_code ec;
    const char* suffixes[] = {"-wal", "-shm", "-journal"};
    for (size_t i = 0; i < 3; ++i)
        if (!sidecarsExisted[i]) fs::remove(file.string() + suffixes[i], ec);
    if (!fileExisted) fs::remove(file, ec);
}

}  // namespace

struct SqliteStore::Impl {
    int folderLock = -1;  // the data folder, held with an exclusive lock while the store is open
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

    ~Impl() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
        sqlite3_close_v2(db);
        if (folderLock >= 0) ::close(folderLock);
    }
    std::string LastError() const {
        if (!db) return "out of memory";
        if (sqlite3_extended_errcode(db) == SQLITE_FULL || sqlite3_system_errno(db) == ENOSPC) return "disk full";
        return sqlite3_errmsg(db);
    }
};

SqliteStore::SqliteStore(fs::path path, std::unique_ptr<Impl> impl) : path_(std::move(path)), impl_(std::move(impl)) {}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& dataFolder, std::string* error) {
    std::error_code ec;
    if (fs::exists(dataFolder, ec) && !fs::is_directory(dataFolder, ec)) {
        SetError(error, dataFolder.string() + ": the data folder is a file; give a folder for the store");
        return nullptr;
    }
    fs::create_directories(dataFolder, ec);
    if (ec) {
        SetError(error, dataFolder.string() + ": cannot create the data folder (" + ec.message() + ")");
        return nullptr;
    }
    return OpenFile(dataFolder / kFileName, error);
}

std::unique_ptr<SqliteStore> SqliteStore::OpenFile(const fs::path& file, std::string* error) {
    const std::string name = file.string();
    // One process per data folder: a second one would silently overwrite the first's saves.
    const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
    int lock = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(lock);
        if (busy) {
            SetError(error, name + ": another hideseek process is using this data folder (it holds the store's lock)");
            return nullptr;
        }
        lock = -1;  // a folder that cannot be locked (some network file systems): open anyway
    }
    bool damaged = false;
    std::unique_ptr<SqliteStore> store = OpenLocked(file, error, damaged);
    if (damaged) {
        const std::string reason = error ? *error : name + ": damaged";
        const std::string aside = SetAside(file);
        if (aside.empty()) {
            if (lock >= 0) ::close(lock);
            return nullptr;  // the error says what is wrong; the file stays where it is
        }
        Log::Error("{}; it is kept as {} and a new store starts", reason, aside);
        store = OpenLocked(file, error, damaged);
    }
    if (!store) {
        if (lock >= 0) ::close(lock);
        return nullptr;
    }
    store->impl_->folderLock = lock;
    return store;
}

std::unique_ptr<SqliteStore> SqliteStore::OpenLocked(const fs::path& file, std::string* error, bool& damaged) {
    const std::string name = file.string();
    damaged = false;
    std::error_code ec;
    const bool existed = fs::exists(file, ec);
    if (existed && !fs::is_regular_file(file, ec)) {
        SetError(error, name + ": not a regular file, cannot hold the store");
        return nullptr;
    }
    // SQLite reads a file shorter than its header as an empty database and would write over it.
    if (existed) {
        const auto size = fs::file_size(file, ec);
        if (!ec && size > 0 && size < 512) {
            SetError(error, name + ": damaged store (" + std::to_string(size) + " bytes, shorter than a database header)");
            damaged = true;
            return nullptr;
        }
    }
    std::vector<bool> sidecars;
    for (const char* suffix : {"-wal", "-shm", "-journal"}) sidecars.push_back(fs::exists(name + suffix, ec));
    struct Cleanup {
        const fs::path& file;
        bool existed;
        const std::vector<bool>& sidecars;
        bool armed = true;
        ~Cleanup() {
            if (armed) RemoveCreated(file, existed, sidecars);
        }
    };

    auto impl = std::make_unique<Impl>();
    // An existing file is opened without the create flag: a file that vanished meanwhile is
    // an error rather than silently replaced.
    int flags = SQLITE_OPEN_READWRITE | (existed ? 0 : SQLITE_OPEN_CREATE);
    int rc = sqlite3_open_v2(name.c_str(), &impl->db, flags, nullptr);
    if (rc != SQLITE_OK) {
        SetError(error, name + ": cannot open the store (" + impl->LastError() + ")");
        return nullptr;
    }
    sqlite3_busy_timeout(impl->db, 2000);
    if (sqlite3_db_readonly(impl->db, "main") == 1) {
        SetError(error, name + ": the store file is read-only; saving needs write access");
        return nullptr;
    }

    // Verify before writing anything: reading the schema fails on a file that is not a
    // database; integrity_check (the store is small) also finds an index that misses rows.
    {
        Statement check;
        rc = sqlite3_prepare_v2(impl->db, "PRAGMA integrity_check", -1, &check.stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(check.stmt);
        const int primary = rc & 0xff;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
            SetError(error, name + (primary == SQLITE_NOTADB ? ": not a SQLite database" : ": damaged SQLite database (" + impl->LastError() + ")"));
            damaged = true;
            return nullptr;
        }
        if (rc != SQLITE_ROW) {
            SetError(error, name + ": cannot read the store (" + impl->LastError() + "; the file was left as it is)");
            return nullptr;
        }
        std::string result = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
        if (result != "ok") {
            SetError(error, name + ": damaged SQLite database (" + result + ")");
            damaged = true;
            return nullptr;
        }
    }
    Cleanup cleanup{file, existed, sidecars};
    {
        Statement columns;
        rc = sqlite3_prepare_v2(impl->db, "SELECT name FROM pragma_table_info('kv') ORDER BY cid", -1, &columns.stmt, nullptr);
        if (rc != SQLITE_OK) {
            SetError(error, name + ": cannot read the store's tables (" + impl->LastError() + ")");
            return nullptr;
        }
        std::string layout;
        while (sqlite3_step(columns.stmt) == SQLITE_ROW) {
            if (!layout.empty()) layout += ",";
            layout += reinterpret_cast<const char*>(sqlite3_column_text(columns.stmt, 0));
        }
        if (!layout.empty() && layout != "key,type,value") {
            SetError(error, name + ": table kv has columns (" + layout +
                                "), expected (key, type, value); the file was left as it is");
            return nullptr;
        }
    }

    std::string message;
    Statement mode;
    if (sqlite3_prepare_v2(impl->db, "PRAGMA journal_mode=WAL", -1, &mode.stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(mode.stmt) == SQLITE_ROW) {
        std::string journal = reinterpret_cast<const char*>(sqlite3_column_text(mode.stmt, 0));
        if (journal != "wal") Log::Warn("{}: journal mode is {} (WAL not available here)", name, journal);
    } else {
        SetError(error, name + ": cannot set the journal mode (" + impl->LastError() + ")");
        return nullptr;
    }
    if (!Exec(impl->db, "PRAGMA synchronous=FULL", &message) ||
        !Exec(impl->db, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)", &message)) {
        SetError(error, name + ": cannot prepare the store (" + message + ")");
        return nullptr;
    }

    std::unique_ptr<SqliteStore> store(new SqliteStore(file, std::move(impl)));
    sqlite3* db = store->impl_->db;

    Statement rows;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv", -1, &rows.stmt, nullptr) != SQLITE_OK) {
        SetError(error, name + ": cannot read the store (" + store->impl_->LastError() + ")");
        return nullptr;
    }
    while ((rc = sqlite3_step(rows.stmt)) == SQLITE_ROW) {
        auto text = [&](int col) {
            const void* p = sqlite3_column_blob(rows.stmt, col);
            return p ? std::string(static_cast<const char*>(p), sqlite3_column_bytes(rows.stmt, col)) : std::string();
        };
        std::string key = text(0);
        std::string type = text(1);
        int storage = sqlite3_column_type(rows.stmt, 2);
        if (type == "int" && storage == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(rows.stmt, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                store->mirror_.Put(key, StoredValue::Int(static_cast<int>(v)));
                continue;
            }
        } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            store->mirror_.Put(key, StoredValue::Float(static_cast<float>(sqlite3_column_double(rows.stmt, 2))));
            continue;
        } else if (type == "float" && storage == SQLITE_NULL) {
            // SQLite keeps a NaN as NULL.
            store->mirror_.Put(key, StoredValue::Float(std::numeric_limits<float>::quiet_NaN()));
            continue;
        } else if (type == "string" && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
            store->mirror_.Put(key, StoredValue::String(text(2)));
            continue;
        }
        // Left in the file, invisible to reads, replaced by the next write of the key.
        Log::Warn("{}: key \"{}\" has type \"{}\" with an unreadable value; it reads as absent", name, key, type);
    }
    if (rc != SQLITE_DONE) {
        SetError(error, name + ": cannot read the store (" + store->impl_->LastError() + ")");
        return nullptr;
    }

    Impl& s = *store->impl_;
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)", -1, &s.upsert, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM kv WHERE key = ?1", -1, &s.remove, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "DELETE FROM kv", -1, &s.removeAll, nullptr) != SQLITE_OK) {
        SetError(error, name + ": cannot prepare the store (" + s.LastError() + ")");
        return nullptr;
    }
    cleanup.armed = false;
    if (error) error->clear();
    return store;
}

void SqliteStore::MarkPending(const std::string& key) {
    if (!key.empty()) pending_.insert(key);
}

void SqliteStore::SetInt(const std::string& key, int value) {
    mirror_.SetInt(key, value);
    MarkPending(key);
}

void SqliteStore::SetFloat(const std::string& key, float value) {
    mirror_.SetFloat(key, value);
    MarkPending(key);
}

void SqliteStore::SetString(const std::string& key, std::string value) {
    mirror_.SetString(key, std::move(value));
    MarkPending(key);
}

void SqliteStore::DeleteKey(const std::string& key) {
    // Deleted on disk even when not in the mirror: a row skipped as unreadable at load.
    mirror_.DeleteKey(key);
    MarkPending(key);
}

void SqliteStore::DeleteAll() {
    mirror_.DeleteAll();
    pending_.clear();
    clearAll_ = true;
}

bool SqliteStore::Flush() {
    if (pending_.empty() && !clearAll_) return true;
    Impl& s = *impl_;
    std::string message;
    auto fail = [&](std::string what) {
        Exec(s.db, "ROLLBACK", nullptr);
        Log::Error("{}: saving failed ({}); the changes stay pending", path_.string(), what);
        return false;
    };
    auto run = [&](sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return rc == SQLITE_DONE;
    };

    if (!Exec(s.db, "BEGIN IMMEDIATE", &message)) return fail(message);
    if (clearAll_ && !run(s.removeAll)) return fail(s.LastError());
    for (const std::string& key : pending_) {
        const StoredValue* v = mirror_.Find(key);
        sqlite3_stmt* stmt = v ? s.upsert : s.remove;
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (v) {
            sqlite3_bind_text(stmt, 2, TypeName(v->type), -1, SQLITE_STATIC);
            switch (v->type) {
                case StoredValue::Type::Int: sqlite3_bind_int(stmt, 3, v->intValue); break;
                case StoredValue::Type::Float: sqlite3_bind_double(stmt, 3, v->floatValue); break;
                case StoredValue::Type::String:
                    sqlite3_bind_text(stmt, 3, v->stringValue.data(), static_cast<int>(v->stringValue.size()), SQLITE_STATIC);
                    break;
            }
        }
        if (!run(stmt)) return fail(s.LastError());
    }
    if (!Exec(s.db, "COMMIT", &message)) return fail(message);
    pending_.clear();
    clearAll_ = false;
#ifdef __EMSCRIPTEN__
    // In the browser the file lives in memory: the page copies it to IndexedDB (debounced).
    EM_ASM({ if (Module.onStoreFlushed) Module.onStoreFlushed(); });
#endif
    return true;
}

}  // namespace engine::store
