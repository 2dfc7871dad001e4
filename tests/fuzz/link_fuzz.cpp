// Links handed to the system browser: whatever the text, CheckOpenUrl lets through only an
// https link whose host is exactly an allowed one (an optional port aside), or the store's
// details link, and never one with spaces, control characters or backslashes.
#include <algorithm>
#include <cctype>

#include "FuzzSupport.h"
#include "engine/platform/Application.h"

namespace {

const std::vector<std::string> kHosts = {"hideseek.example.com", "play.google.com"};

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The rule, restated from its definition rather than from the code.
bool MayOpen(std::string_view url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7f || c == '\\') return false;
    // Schemes are case-insensitive.
    std::string scheme(url.substr(0, url.find(':')));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    url.remove_prefix(scheme.size());
    if (scheme == "market") return StartsWith(url, "://details?id=") && url.size() > 14;
    if (scheme != "https" || !StartsWith(url, "://")) return false;
    url.remove_prefix(3);
    std::string_view authority = url.substr(0, std::min(url.find_first_of("/?#"), url.size()));
    if (authority.find('@') != std::string_view::npos) return false;
    std::string host(authority);
    if (size_t colon = host.find(':'); colon != std::string::npos) {
        std::string_view port = std::string_view(host).substr(colon + 1);
        if (!std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); })) return false;
        host.resize(colon);
    }
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::find(kHosts.begin(), kHosts.end(), host) != kHosts.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    const std::string_view url = fuzz::Text(data, size);
    const engine::platform::UrlCheck check = engine::platform::CheckOpenUrl(url, kHosts, "com.example.hideseek");
    if (check.allowed)
        FUZZ_CHECK(MayOpen(url), "only links to the allowed hosts open");
    else
        FUZZ_CHECK(!check.reason.empty(), "a refused link says why");
    return 0;
}
