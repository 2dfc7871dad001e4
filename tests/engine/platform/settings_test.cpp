/*
 * Checks how Settings parses a JSON object of plain values and string lists, lets environment
 * variables override it, converts values and hides them in logs. The environment is consulted when
 * a value is read and not when the file is parsed, so a variable set after Parse still takes
 * effect. Bad files are refused as a whole, while a value of the wrong kind falls back to the
 * caller's default.
 */
#include "engine/platform/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "EnvPatch.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

using namespace engine::platform;

namespace {

// Uses EXPECT because ASSERT needs a function that returns void. After a failed parse the caller
// goes on with empty settings, and the parser's message is already in the report.
Settings Parsed(const char* json) {
    std::string error;
    auto s = Settings::Parse(json, "settings.json", &error);
    EXPECT_TRUE(s) << error;
    return s ? *s : Settings();
}

}  // namespace

TEST(Settings, AnEnvironmentVariableOverridesTheFileAndSaysSo) {
    EnvPatch env;
    // A null value unsets the variable, so the first reads see the file whatever the machine
    // running the test has set.
    env.Set("HIDESEEK_AD_SERVICE_KEY", nullptr);
    env.Set("HIDESEEK_OPEN_URL_ALLOWED_HOSTS", nullptr);
    env.Set("HIDESEEK_INTERNET_REACHABLE", nullptr);
    Settings s = Parsed(R"({"adServiceKey": "from-file", "openUrlAllowedHosts": ["a.com", "b.com"],
                            "internetReachable": true, "targetFps": 60})");
    EXPECT_EQ(s.GetString("adServiceKey"), "from-file");
    EXPECT_EQ(s.SourceOf("adServiceKey"), "settings.json");

    env.Set("HIDESEEK_AD_SERVICE_KEY", "from-env");
    // Items are trimmed and empty ones dropped, so the doubled comma leaves two hosts.
    env.Set("HIDESEEK_OPEN_URL_ALLOWED_HOSTS", " c.com ,, d.com");
    env.Set("HIDESEEK_INTERNET_REACHABLE", "no");
    EXPECT_EQ(s.GetString("adServiceKey"), "from-env");
    EXPECT_EQ(s.SourceOf("adServiceKey"), "environment HIDESEEK_AD_SERVICE_KEY");
    EXPECT_EQ(s.GetList("openUrlAllowedHosts"), (std::vector<std::string>{"c.com", "d.com"}));
    // The default is true, so a false here comes from the "no" and not from the fallback.
    EXPECT_FALSE(s.GetBool("internetReachable", true));
    EXPECT_EQ(s.GetInt("targetFps", 0), 60);

    env.Set("HIDESEEK_AD_SERVICE_KEY", "");
    EXPECT_EQ(s.GetString("adServiceKey", "default"), "") << "a variable set empty still wins";
    // The variable alone makes a key exist, even when the file never mentions it.
    env.Set("HIDESEEK_NOT_IN_FILE", "x");
    EXPECT_TRUE(s.Has("notInFile"));
    EXPECT_EQ(s.GetString("notInFile"), "x");
}

// A capital after a small letter or digit starts a new word. A run of capitals stays together up
// to the last one before a small letter, so openURLAllowedHosts gives OPEN_URL_ALLOWED_HOSTS, the
// same variable as openUrlAllowedHosts. Digits stay with the word before them, and a dot becomes
// an underscore.
TEST(Settings, KeysBecomeUpperSnakeVariableNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"adServiceKey", "HIDESEEK_AD_SERVICE_KEY"},
        {"applicationIdentifier", "HIDESEEK_APPLICATION_IDENTIFIER"},
        {"attributionTokenLevel12", "HIDESEEK_ATTRIBUTION_TOKEN_LEVEL12"},
        {"privacyPolicyURL", "HIDESEEK_PRIVACY_POLICY_URL"},
        {"openURLAllowedHosts", "HIDESEEK_OPEN_URL_ALLOWED_HOSTS"},
        {"level2Token", "HIDESEEK_LEVEL2_TOKEN"},
        {"store.page", "HIDESEEK_STORE_PAGE"},
    };
    for (auto [key, env] : cases) EXPECT_EQ(Settings::EnvName(key), env) << key;
}

TEST(Settings, BadValuesFallBackToTheDefaultWithAWarning) {
    engine::LogCapture log;
    Settings s = Parsed(R"({"flag": "maybe", "count": "12x", "ratio": 0.5})");
    EXPECT_TRUE(s.GetBool("flag", true));
    EXPECT_EQ(s.GetInt("count", 3), 3);
    // A fraction is not cut to a whole number: 0.5 gives the default 4, not 0.
    EXPECT_EQ(s.GetInt("ratio", 4), 4);
    EXPECT_EQ(s.GetInt("missing", 5), 5);
    // One warning each for flag, count and ratio; a key that is simply missing is no mistake and
    // stays silent.
    EXPECT_EQ(log.Count("Settings:"), 3);
}

TEST(Settings, MalformedFilesAreRefusedWithTheFileAndTheKey) {
    // The message gives the place as a path with list items counted from 0, so /hosts/1 is the
    // second host. A comma inside an item is refused because lists given by a variable are split
    // at commas. 1e999 is beyond the largest double, about 1.8e308.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"a": )", "settings.json: not valid JSON"},
        {R"([1, 2])", "settings.json: expected one JSON object"},
        {R"({"ads": {"key": "x"}})", "settings.json: /ads: expected a string"},
        {R"({"hosts": ["a.com", 3]})", "settings.json: /hosts/1: expected a string"},
        {R"({"hosts": ["a.com,b.com"]})", "settings.json: /hosts/0: a list item may not contain a comma"},
        {R"({"interval": 1e999})", "settings.json: /interval: expected a number a double can hold"},
    };
    for (auto [json, message] : cases) {
        std::string error;
        EXPECT_FALSE(Settings::Parse(json, "settings.json", &error)) << json;
        EXPECT_NE(error.find(message), std::string::npos) << json << " -> " << error;
    }
    std::string error;
    EXPECT_FALSE(Settings::Load("/nonexistent/settings.json", &error));
    EXPECT_NE(error.find("/nonexistent/settings.json"), std::string::npos);
}

TEST(Settings, RedactedNeverShowsTheWholeValue) {
    // Longer values show more of their start: none of 3 characters, one of 6, four of 16.
    const std::pair<const char*, const char*> cases[] = {
        {"", "(empty)"},
        {"abc", "*** (3 chars)"},
        {"lvl002", "l*** (6 chars)"},
        {"0123456789abcdef", "0123*** (16 chars)"},
    };
    for (auto [value, shown] : cases) EXPECT_EQ(Redacted(value), shown) << value;
    // All characters are alike, so five in a row anywhere in the output would mean that more than
    // four were shown.
    const std::string key(86, 'k');
    EXPECT_EQ(Redacted(key).find(key.substr(0, 5)), std::string::npos);
}

TEST(Settings, TheLogSummaryPrintsNoSecretWhole) {
    engine::LogCapture log;
    Settings s = Parsed(R"({"adServiceKey": "SECRETSECRETSECRET"})");
    s.LogSummary();
    // The key must be listed once; otherwise the missing secret below would prove nothing.
    ASSERT_EQ(log.Count("adServiceKey"), 1);
    EXPECT_FALSE(log.Contains("SECRETSECRETSECRET"));
}

TEST(Settings, TheShippedSettingsFileLoadsWithTheBuildSettings) {
    std::string error;
    const std::string content = FindContentDirectory(&error);
    // Stops with the lookup's own message instead of going on to load "/settings.json".
    ASSERT_FALSE(content.empty()) << error;
    auto s = Settings::Load(content + "/settings.json", &error);
    ASSERT_TRUE(s) << error;
    for (const char* key : {"applicationIdentifier", "adServiceKey", "interstitialAdUnitId", "rewardedAdUnitId",
                            "bannerAdUnitId", "attributionTokenRevenueThreshold", "privacyPolicyUrl",
                            "storePageUrl", "openUrlAllowedHosts"})
        EXPECT_TRUE(s->Has(key)) << key;
}
