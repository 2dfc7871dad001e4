#pragma once
// Settings: the build settings of content/settings.json (application identifier, ad key and
// unit ids, attribution tokens, privacy-policy address, store page, open-link allow-list, ...),
// each overridable by an environment variable HIDESEEK_<KEY_IN_UPPER_SNAKE>
// (adServiceKey -> HIDESEEK_AD_SERVICE_KEY). The variable wins whenever it is set, even empty.
// The file is one flat JSON object whose values are strings, numbers, booleans or lists of
// strings; a list read from a variable is comma separated.
// Secrets never go to the log whole: print them through Redacted().
//
//   std::string error;
//   auto settings = engine::platform::Settings::Load(contentDir + "/settings.json", &error);
//   if (!settings) { std::fprintf(stderr, "%s\n", error.c_str()); return 2; }
//   std::string key = settings->GetString("adServiceKey");
//   engine::Log::Info("ad key {}", engine::platform::Redacted(key));
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::platform {

// "abcd*** (86 chars)": at most the first 4 characters (a quarter of the text for short
// ones), never the whole value; "(empty)" for an empty one.
std::string Redacted(std::string_view value);

class Settings {
public:
    Settings() = default;

    // Reads the file; nothing and a message naming the file and the key on any error.
    static std::optional<Settings> Load(const std::string& path, std::string* error = nullptr);
    // Same from text; `source` names it in messages.
    static std::optional<Settings> Parse(std::string_view json, const std::string& source,
                                         std::string* error = nullptr);

    // The environment variable first, then the file, then `def`.
    std::string GetString(const std::string& key, const std::string& def = "") const;
    // true/false, 1/0, yes/no, on/off (any case); anything else logs and gives `def`.
    bool GetBool(const std::string& key, bool def) const;
    // A whole number; anything else logs and gives `def`.
    int GetInt(const std::string& key, int def) const;
    // A list of strings (a comma-separated string too), items trimmed, empty items dropped.
    std::vector<std::string> GetList(const std::string& key) const;
    bool Has(const std::string& key) const;

    // Sets a value as if the file had it (tests, command-line flags). Lists are comma joined.
    void Set(const std::string& key, std::string value);
    // Keys of the file and of Set, sorted.
    std::vector<std::string> keys() const;
    // "environment HIDESEEK_AD_SERVICE_KEY", the file name, or "default".
    std::string SourceOf(const std::string& key) const;
    // Logs every key with its redacted value and where it came from.
    void LogSummary() const;
    const std::string& source() const { return source_; }

    // adServiceKey -> HIDESEEK_AD_SERVICE_KEY, privacyPolicyURL -> HIDESEEK_PRIVACY_POLICY_URL.
    static std::string EnvName(std::string_view key);

private:
    const char* EnvValue(const std::string& key) const;
    std::map<std::string, std::string> values_;
    std::string source_ = "defaults";
};

}  // namespace engine::platform
