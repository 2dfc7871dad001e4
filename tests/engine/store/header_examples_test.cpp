// The usage example in engine/store/KeyValueStore.h's top comment, as code that runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TempFolder.h"
#include "engine/store/KeyValueStore.h"

TEST(StoreHeaderExamples, OpenInstallReadWriteFlush) {
    TempFolder folder;
    const std::filesystem::path dataDir = folder.path();
    {
        std::string error;
        auto store = engine::store::OpenStoreOrMemory(dataDir, &error);
        EXPECT_TRUE(error.empty()) << error;
        engine::store::SetDefaultStore(store);
        auto& kv = engine::store::DefaultStore();
        kv.SetInt("music", 0);  int music = kv.GetInt("music", 1);  kv.Flush();
        EXPECT_EQ(music, 0);
        engine::store::SetDefaultStore(std::make_shared<engine::store::MemoryStore>());
    }
    // Flushed means on disk: a store opened afresh on the folder reads it back.
    auto reopened = engine::store::OpenStoreOrMemory(dataDir);
    EXPECT_EQ(reopened->GetInt("music", 1), 0);
}
