#pragma once
// engine::store: the persistent key-value store (ints, floats and strings under text keys).
//
// What it does
//   - KeyValueStore is the interface the game codes against: typed reads with a default,
//     typed writes, HasKey, DeleteKey, DeleteAll and Flush.
//   - MemoryStore keeps everything in memory (tests, and the fall-back when the file store
//     cannot be opened). Flush does nothing and succeeds.
//   - SqliteStore keeps the values in the file "store.sqlite3" of a data folder, in one table
//     kv(key TEXT PRIMARY KEY, type TEXT NOT NULL, value) with type "int", "float" or
//     "string". Writes are kept in memory (reads see them at once) and committed in one
//     transaction by Flush; the database runs in WAL mode with synchronous FULL, so a value
//     is on disk once Flush has returned true, and a write not yet flushed is lost when the
//     process dies. Keys and values are always bound as statement parameters.
//   - DefaultStore() is the process-wide store the game uses; a MemoryStore until the
//     application installs another with SetDefaultStore.
//
// What it does not do
//   - No conversions: a key written as one type and read as another gives the default.
//   - No implicit flush (not even on destruction): callers decide when data is durable.
//   - SqliteStore never repairs or writes into a file that is not a healthy store (not a
//     database, damaged pages or indexes found by integrity_check, shorter than a header): it
//     moves it aside to "store.sqlite3.damaged-<n>" with an error logged and starts a new
//     store. Other failures (read-only, another table layout, disk full, another process
//     holding the data folder's lock) make Open return null with an error naming the file,
//     and the caller carries on with a MemoryStore (OpenStoreOrMemory does exactly that).
//   - One process per data folder: an open store holds an exclusive lock on its folder.
//   - Not thread-safe: use it from the main thread.
//
// Example
//   std::string error;
//   auto store = engine::store::OpenStoreOrMemory(dataDir, &error);   // logs error if any
//   engine::store::SetDefaultStore(store);
//   auto& kv = engine::store::DefaultStore();
//   kv.SetInt("music", 0);  int music = kv.GetInt("music", 1);  kv.Flush();
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <string>

namespace engine::store {

class KeyValueStore {
public:
    virtual ~KeyValueStore();

    // Typed reads: the stored value, or def when the key is absent or holds another type.
    virtual int GetInt(const std::string& key, int def = 0) = 0;
    virtual float GetFloat(const std::string& key, float def = 0.0f) = 0;
    virtual std::string GetString(const std::string& key, std::string def = "") = 0;

    // Typed writes: replace whatever the key held (of any type). An empty key is refused
    // with a log line.
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, std::string value) = 0;

    // True when the key holds a value of any type.
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;

    // Makes every write so far durable. False (with a log line) when the back end failed;
    // the writes stay pending and the next Flush tries again.
    virtual bool Flush() = 0;
};

// One stored value with its type; shared by the back ends.
struct StoredValue {
    enum class Type { Int, Float, String };
    Type type = Type::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;

    static StoredValue Int(int v) { StoredValue s; s.type = Type::Int; s.intValue = v; return s; }
    static StoredValue Float(float v) { StoredValue s; s.type = Type::Float; s.floatValue = v; return s; }
    static StoredValue String(std::string v) { StoredValue s; s.type = Type::String; s.stringValue = std::move(v); return s; }
};

// Everything in memory; Flush always succeeds.
class MemoryStore : public KeyValueStore {
public:
    int GetInt(const std::string& key, int def = 0) override;
    float GetFloat(const std::string& key, float def = 0.0f) override;
    std::string GetString(const std::string& key, std::string def = "") override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, std::string value) override;
    bool HasKey(const std::string& key) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Flush() override { return true; }

    // Number of keys held (for tests and tools).
    size_t size() const { return values_.size(); }
    // The value of a key, or null (for back ends and tools).
    const StoredValue* Find(const std::string& key) const;
    // Sets a value without the key check (loading a back end's rows).
    void Put(const std::string& key, StoredValue value) { values_[key] = std::move(value); }

private:
    std::map<std::string, StoredValue> values_;
};

// The SQLite file store. Reads come from an in-memory mirror of the table (loaded on Open)
// that also holds the pending writes, so reads never touch the disk.
class SqliteStore : public KeyValueStore {
public:
    // File name of the store inside a data folder.
    static constexpr const char* kFileName = "store.sqlite3";

    // Opens (or creates) dataFolder/store.sqlite3, creating the folder when missing.
    // Null when the folder cannot be made or the file is not a healthy, writable store;
    // *error (optional) then names the file and what is wrong, and the file is untouched.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& dataFolder, std::string* error);
    // The same for an explicit file path (its folder must exist).
    static std::unique_ptr<SqliteStore> OpenFile(const std::filesystem::path& file, std::string* error);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int GetInt(const std::string& key, int def = 0) override { return mirror_.GetInt(key, def); }
    float GetFloat(const std::string& key, float def = 0.0f) override { return mirror_.GetFloat(key, def); }
    std::string GetString(const std::string& key, std::string def = "") override { return mirror_.GetString(key, std::move(def)); }
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, std::string value) override;
    bool HasKey(const std::string& key) override { return mirror_.HasKey(key); }
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    bool Flush() override;

    const std::filesystem::path& path() const { return path_; }
    // Keys written or deleted since the last successful Flush (a DeleteAll counts as one).
    size_t pendingCount() const { return pending_.size() + (clearAll_ ? 1 : 0); }

private:
    struct Impl;
    SqliteStore(std::filesystem::path path, std::unique_ptr<Impl> impl);
    // Opens and verifies the file; damaged is set when it is not a healthy store.
    static std::unique_ptr<SqliteStore> OpenLocked(const std::filesystem::path& file, std::string* error, bool& damaged);
    void MarkPending(const std::string& key);

    std::filesystem::path path_;
    std::unique_ptr<Impl> impl_;
    MemoryStore mirror_;
    std::set<std::string> pending_;  // keys changed since the last flush
    bool clearAll_ = false;          // DeleteAll since the last flush
};

// Opens the file store of dataFolder; on failure logs the error (also put in *error) and
// returns a MemoryStore, leaving the file as it is.
std::shared_ptr<KeyValueStore> OpenStoreOrMemory(const std::filesystem::path& dataFolder, std::string* error = nullptr);

// The process-wide store (a MemoryStore until SetDefaultStore). The reference stays valid
// until the next SetDefaultStore.
KeyValueStore& DefaultStore();
// Installs the process-wide store. Null is refused with a log line.
void SetDefaultStore(std::shared_ptr<KeyValueStore> store);

}  // namespace engine::store
