// The key-value store's behaviour, the same for the memory and the SQLite back ends.
#include <gtest/gtest.h>

#include <functional>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

using namespace engine::store;

namespace {

// Opens one kind of store for the shared tests. The folder is passed to both back ends, though the
// memory one ignores it.
struct Backend {
    const char* name;
    std::function<std::unique_ptr<KeyValueStore>(const TempFolder&)> open;
};
void PrintTo(const Backend& b, std::ostream* os) { *os << b.name; }

// A failed open is recorded with its error text, and the null pointer is still returned to the
// fixture.
std::unique_ptr<KeyValueStore> OpenSqlite(const TempFolder& folder) {
    std::string error;
    auto store = SqliteStore::Open(folder.path(), &error);
    EXPECT_TRUE(store) << error;
    return store;
}

// The order of the members matters: the folder is made before the store that opens in it, and the
// store is closed before the folder goes. GetParam works in an initializer because gtest sets the
// parameter before it builds the fixture.
class EveryStore : public testing::TestWithParam<Backend> {
protected:
    TempFolder folder;
    std::unique_ptr<KeyValueStore> store = GetParam().open(folder);
};

INSTANTIATE_TEST_SUITE_P(Backends, EveryStore,
                         testing::Values(Backend{"Memory", [](const TempFolder&) { return std::make_unique<MemoryStore>(); }},
                                         Backend{"Sqlite", OpenSqlite}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_P(EveryStore, AbsentKeysGiveTheDefaults) {
    EXPECT_EQ(store->GetInt("music", 1), 1);
    EXPECT_EQ(store->GetFloat("taichi_Threshold", 0.01f), 0.01f);
    EXPECT_EQ(store->GetString("levelRateData", "3|10|20"), "3|10|20");
    EXPECT_EQ(store->GetInt("music"), 0);
    // Reading with a default must not store that default, so the key is still absent after the
    // reads above.
    EXPECT_FALSE(store->HasKey("music"));
}

TEST_P(EveryStore, EachTypeReadsBackAndReadingAnotherTypeGivesTheDefault) {
    store->SetInt("i", -42);
    store->SetFloat("f", 2.5f);
    store->SetString("s", "text");
    EXPECT_EQ(store->GetInt("i", 7), -42);
    EXPECT_EQ(store->GetFloat("f", 7.0f), 2.5f);
    EXPECT_EQ(store->GetString("s", "d"), "text");

    // No read converts: the int -42 gives the default 7.0 as a float, not -42.0. Each default
    // differs from the stored value, so a conversion would show.
    EXPECT_EQ(store->GetFloat("i", 7.0f), 7.0f);
    EXPECT_EQ(store->GetString("i", "d"), "d");
    EXPECT_EQ(store->GetInt("f", 7), 7);
    EXPECT_EQ(store->GetString("f", "d"), "d");
    EXPECT_EQ(store->GetInt("s", 7), 7);
    EXPECT_EQ(store->GetFloat("s", 7.0f), 7.0f);
}

TEST_P(EveryStore, AWriteOfAnotherTypeReplacesTheValue) {
    store->SetInt("k", 3);
    store->SetString("k", "now text");
    // The default -1 shows that the int 3 is gone and not kept beside the text under the same key.
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k"), "now text");
}

TEST_P(EveryStore, DeleteKeyAndDeleteAllRemoveValues) {
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_TRUE(store->HasKey("b"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    store->SetInt("c", 3);
    EXPECT_EQ(store->GetInt("c"), 3) << "writes after DeleteAll are kept";
    EXPECT_TRUE(store->Flush());
}

TEST_P(EveryStore, AnEmptyKeyIsRefusedWithALogLine) {
    engine::LogCapture log;
    // The refusal has no return value, so the log line and the absent key are the only signs of
    // it.
    store->SetInt("", 5);
    EXPECT_FALSE(store->HasKey(""));
    EXPECT_TRUE(log.Contains("key is empty"));
}

// --- SQLite only: what survives a reopen ---

std::unique_ptr<SqliteStore> Reopen(const TempFolder& folder) {
    std::string error;
    auto store = SqliteStore::Open(folder.path(), &error);
    EXPECT_TRUE(store) << error;
    return store;
}

TEST(SqliteStore, FlushedValuesOfEveryTypeAreThereAfterReopening) {
    TempFolder folder;
    {
        auto store = Reopen(folder);
        store->SetInt("level", 12);
        store->SetFloat("Total_Revenue", 0.1f);
        store->SetString("user_data", R"({"name":"Me","level":12})");
        store->SetInt("gone", 1);
        ASSERT_TRUE(store->Flush());
        // The row is already on disk by now, so this flush has to remove it there and cannot
        // merely cancel a pending write.
        store->DeleteKey("gone");
        ASSERT_TRUE(store->Flush());
    }
    auto store = Reopen(folder);
    EXPECT_EQ(store->GetInt("level"), 12);
    // 0.1 has no exact binary form, and the comparison allows no tolerance, so any conversion that
    // lost low bits would show.
    EXPECT_EQ(store->GetFloat("Total_Revenue"), 0.1f) << "floats round-trip exactly";
    EXPECT_EQ(store->GetString("user_data"), R"({"name":"Me","level":12})");
    EXPECT_FALSE(store->HasKey("gone"));
}

TEST(SqliteStore, KeysAndValuesThatLookLikeSqlRoundTrip) {
    // The NUL case needs its explicit length of 10 (3 + 1 + 6 characters), or the string would end
    // after "nul". The last case pairs SQL wildcards with an empty value.
    const std::pair<std::string, std::string> cases[] = {
        {"it's", "O'Brien said \"hi\""},
        {"'); DROP TABLE kv; --", "'; DELETE FROM kv; --"},
        {"key with\nnewline and \\ backslash", std::string("nul\0inside", 10)},
        {"ünïcödé 鍵", "値 ✓"},
        {"%_*?", ""},
    };
    TempFolder folder;
    {
        auto store = Reopen(folder);
        for (const auto& [key, value] : cases) store->SetString(key, value);
        ASSERT_TRUE(store->Flush());
    }
    auto store = Reopen(folder);
    for (const auto& [key, value] : cases) {
        EXPECT_TRUE(store->HasKey(key)) << key;
        // The default "absent" tells a stored empty string from a missing key.
        EXPECT_EQ(store->GetString(key, "absent"), value) << key;
    }
}

TEST(SqliteStore, DeleteAllIsCommittedByFlush) {
    TempFolder folder;
    {
        auto store = Reopen(folder);
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        ASSERT_TRUE(store->Flush());
        store->DeleteAll();
        store->SetInt("c", 3);
        // DeleteAll counts as one pending change however many rows it clears: one for it and one
        // for c makes 2, not 3.
        EXPECT_EQ(store->pendingCount(), 2u);
        ASSERT_TRUE(store->Flush());
        EXPECT_EQ(store->pendingCount(), 0u);
    }
    auto store = Reopen(folder);
    // The rows a and b were committed by the first flush, so their absence shows that the deletion
    // was committed too. The key c, set after DeleteAll, must not be swept away with them.
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 3);
}

TEST(SqliteStore, ADataFolderThatIsAFileGivesAnErrorNamingIt) {
    TempFolder folder;
    // A regular file stands where the folder should be, so no store file can be created under that
    // path.
    auto notAFolder = folder.path() / "plain_file";
    { std::FILE* f = std::fopen(notAFolder.c_str(), "w"); std::fputs("x", f); std::fclose(f); }
    std::string error;
    EXPECT_FALSE(SqliteStore::Open(notAFolder, &error));
    EXPECT_NE(error.find(notAFolder.string()), std::string::npos) << error;
}

TEST(DefaultStore, IsAMemoryStoreUntilSetAndRefusesNull) {
    // The default store is shared by the whole process, so this check relies on no earlier code
    // having set another kind.
    EXPECT_NE(dynamic_cast<MemoryStore*>(&DefaultStore()), nullptr);
    auto mine = std::make_shared<MemoryStore>();
    SetDefaultStore(mine);
    EXPECT_EQ(&DefaultStore(), mine.get());
    engine::LogCapture log;
    SetDefaultStore(nullptr);
    // A refused null leaves the previous store in place, so the reference from DefaultStore stays
    // usable.
    EXPECT_EQ(&DefaultStore(), mine.get());
    EXPECT_TRUE(log.Contains("null"));
    // Leaves a fresh memory store as the default, so that values written later do not land in this
    // test's store.
    SetDefaultStore(std::make_shared<MemoryStore>());
}

}  // namespace
