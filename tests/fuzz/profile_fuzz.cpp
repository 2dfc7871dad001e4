// The saved profile: any text under "user_data" loads (or starts a new profile while the
// text is kept aside), and what Save then writes reads back to the same record.
#include <memory>

#include "FuzzSupport.h"
#include "engine/store/KeyValueStore.h"
#include "profile/StoreKeys.h"
#include "profile/UserData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string text(fuzz::Text(data, size));
    auto store = std::make_shared<engine::store::MemoryStore>();
    store->SetString(StoreKeys::user_data, text);
    engine::store::SetDefaultStore(store);

    const bool readable = UserData::FromJson(text).has_value();
    UserData::Load(true);
    if (!readable)
        FUZZ_CHECK(store->GetString(StoreKeys::user_data_corrupt) == text, "an unreadable profile is kept aside");
    UserData::Save();

    const std::string saved = store->GetString(StoreKeys::user_data);
    auto back = UserData::FromJson(saved);
    FUZZ_CHECK(back.has_value(), "a saved profile reads back");
    FUZZ_CHECK(back->ToJson() == saved, "a saved profile reads back unchanged");
    return 0;
}
