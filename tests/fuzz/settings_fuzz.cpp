// The build settings file: any text is refused with a message or gives settings whose every
// key reads in every type, and whose values never show whole through Redacted.
#include "FuzzSupport.h"
#include "engine/platform/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    std::string error;
    auto settings = engine::platform::Settings::Parse(fuzz::Text(data, size), "settings.json", &error);
    if (!settings) {
        FUZZ_CHECK(!error.empty(), "a refused file says why");
        return 0;
    }
    for (const std::string& key : settings->keys()) {
        const std::string value = settings->GetString(key);
        settings->GetBool(key, false);
        settings->GetInt(key, 0);
        settings->GetList(key);
        // (A value with stars may look like its own redaction, so only star-free ones count.)
        if (value.size() >= 8 && value.find('*') == std::string::npos) {
            const std::string shown = engine::platform::Redacted(value);
            FUZZ_CHECK(shown.find(value) == std::string::npos, "a secret never shows whole");
        }
    }
    return 0;
}
