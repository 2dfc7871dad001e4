#include "services/RemoteConfigControl.h"

#include <charconv>

void RemoteConfigControl::InitializeServices() { initialized_ = true; }

void RemoteConfigControl::ParseRateLevelData() {
    rateLevels.clear();
    const std::string& text = levelRateData;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        int value = 0;
        auto [ptr, ec] = std::from_chars(text.data() + start, text.data() + end, value);
        if (ec == std::errc() && ptr == text.data() + end) rateLevels.push_back(value);
        start = end + 1;
    }
}
