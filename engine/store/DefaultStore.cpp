/*
 * Holds the one store shared by the process and picks the store to run on, falling back to memory
 * when the file cannot be opened.
 */
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace engine::store {

namespace {
std::shared_ptr<KeyValueStore>& Slot() {
    // Built on the first call, so code that runs during static initialisation can use it too.
    static std::shared_ptr<KeyValueStore> store = std::make_shared<MemoryStore>();
    return store;
}
}  // namespace

KeyValueStore& DefaultStore() { return *Slot(); }

void SetDefaultStore(std::shared_ptr<KeyValueStore> store) {
    // DefaultStore dereferences the slot unchecked, so null must not get in.
    if (!store) {
        Log::Warn("SetDefaultStore: the store is null; pass a MemoryStore to start from empty");
        return;
    }
    Slot() = std::move(store);
}

std::shared_ptr<KeyValueStore> OpenStoreOrMemory(const std::filesystem::path& dataFolder, std::string* error) {
    std::string message;
    if (auto store = SqliteStore::Open(dataFolder, &message)) {
        if (error) error->clear();
        return store;
    }
    Log::Error("{}; running on a memory store, nothing will be saved this session", message);
    if (error) *error = message;
    return std::make_shared<MemoryStore>();
}

}  // namespace engine::store
