/*
 * Reads a flat JSON object of settings and answers typed lookups on it, with environment variables
 * taking precedence. Load reads the file and Parse turns each value, whatever its JSON type, into
 * text. The getters convert that text on each call through GetString, so file and environment
 * values follow the same rules. The environment is consulted at every lookup, not captured at load
 * time.
 */
#include "engine/platform/Settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/JsonText.h"
#include "engine/core/Log.h"

namespace engine::platform {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The result points into the caller's text and must not outlive it, which is why GetInt and
// GetList keep the string in a local first.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

std::string Redacted(std::string_view value) {
    if (value.empty()) return "(empty)";
    // Shows at most a quarter of the value and no more than four characters: 3 characters show
    // none, 8 show 2, and 20 or more show 4.
    const size_t shown = std::min<size_t>(4, value.size() / 4);
    return fmt::format("{}*** ({} chars)", value.substr(0, shown), value.size());
}

// "openUrlAllowedHosts" becomes HIDESEEK_OPEN_URL_ALLOWED_HOSTS. Each character that is neither
// letter nor digit turns into one underscore, and a capital right after it adds no second one.
std::string Settings::EnvName(std::string_view key) {
    std::string out = "HIDESEEK_";
    for (size_t i = 0; i < key.size(); ++i) {
        const auto c = static_cast<unsigned char>(key[i]);
        if (!std::isalnum(c)) {
            out += '_';
            continue;
        }
        if (std::isupper(c) && i > 0) {
            const auto prev = static_cast<unsigned char>(key[i - 1]);
            const bool nextLower = i + 1 < key.size() && std::islower(static_cast<unsigned char>(key[i + 1]));
            // a word starts at an upper-case letter after a lower-case one or a digit, and at
            // the last capital of an acronym ("URLPath" -> URL_PATH)
            if (std::islower(prev) || std::isdigit(prev) || (std::isupper(prev) && nextLower)) out += '_';
        }
        out += static_cast<char>(std::toupper(c));
    }
    return out;
}

std::optional<Settings> Settings::Load(const std::string& path, std::string* error) {
    // Binary mode hands the parser the file's bytes without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, fmt::format("{}: cannot read the settings file", path));
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

// All or nothing: the settings are built in a local object, and the first bad entry returns
// nullopt, so a caller never gets a partly filled set.
std::optional<Settings> Settings::Parse(std::string_view json, const std::string& source, std::string* error) {
    nlohmann::json doc;
    if (auto bad = content::ParseJsonText(json, doc)) {
        Fail(error, bad->path.empty() ? fmt::format("{}: {}", source, bad->message)
                                      : fmt::format("{}: {}: {}", source, bad->path, bad->message));
        return std::nullopt;
    }
    if (!doc.is_object()) {
        Fail(error, fmt::format("{}: expected one JSON object of settings", source));
        return std::nullopt;
    }
    Settings s;
    s.source_ = source;
    for (auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            s.values_[key] = value.get<std::string>();
        } else if (value.is_boolean()) {
            s.values_[key] = value.get<bool>() ? "true" : "false";
        } else if (value.is_number()) {
            // Numbers keep their JSON spelling: 60 is stored as "60" and 1.5 as "1.5", which
            // GetInt later rejects as not whole.
            s.values_[key] = value.dump();
        } else if (value.is_array()) {
            std::string joined;
            for (size_t i = 0; i < value.size(); ++i) {
                if (!value[i].is_string()) {
                    Fail(error, fmt::format("{}: /{}/{}: expected a string", source, key, i));
                    return std::nullopt;
                }
                const std::string item = value[i].get<std::string>();
                // The list is stored as one comma-separated text, ["a", "b"] as "a,b", and GetList
                // splits it at the commas. An item with its own comma would come back as two.
                if (item.find(',') != std::string::npos) {
                    Fail(error, fmt::format("{}: /{}/{}: a list item may not contain a comma", source, key, i));
                    return std::nullopt;
                }
                if (i) joined += ',';
                joined += item;
            }
            s.values_[key] = joined;
        } else {
            Fail(error, fmt::format("{}: /{}: expected a string, number, boolean or list of strings", source, key));
            return std::nullopt;
        }
    }
    return s;
}

// Null means the variable is not set. The text belongs to the environment, so GetString returns a
// copy.
const char* Settings::EnvValue(const std::string& key) const { return std::getenv(EnvName(key).c_str()); }

std::string Settings::GetString(const std::string& key, const std::string& def) const {
    // A variable set to nothing still wins and gives "", not the stored value or def.
    if (const char* env = EnvValue(key)) return env;
    auto it = values_.find(key);
    return it == values_.end() ? def : it->second;
}

bool Settings::GetBool(const std::string& key, bool def) const {
    // A key found nowhere takes the default silently; only a value that is present but unreadable
    // earns a warning.
    if (!Has(key)) return def;
    const std::string v = Lower(Trim(GetString(key)));
    if (v == "true" || v == "1" || v == "yes" || v == "on") return true;
    if (v == "false" || v == "0" || v == "no" || v == "off") return false;
    Log::Warn("Settings: {} ({}) is \"{}\", not true or false; using {}", key, SourceOf(key), Redacted(v), def);
    return def;
}

int Settings::GetInt(const std::string& key, int def) const {
    if (!Has(key)) return def;
    const std::string v = GetString(key);
    const std::string_view t = Trim(v);
    int out = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // Both tests are needed: "60fps" parses as 60 but stops before the end, while empty or
    // out-of-range text sets ec. A leading '+' is not accepted either.
    if (ec != std::errc() || end != t.data() + t.size()) {
        Log::Warn("Settings: {} ({}) is not a whole number; using {}", key, SourceOf(key), def);
        return def;
    }
    return out;
}

std::vector<std::string> Settings::GetList(const std::string& key) const {
    std::vector<std::string> out;
    const std::string v = GetString(key);
    size_t start = 0;
    // Using <= gives the text after the last comma its own pass; start then becomes size + 1 and
    // the loop ends. Blank items are dropped, so "a, ,b," gives a and b, and an empty setting
    // gives an empty list.
    while (start <= v.size()) {
        size_t comma = v.find(',', start);
        if (comma == std::string::npos) comma = v.size();
        const std::string_view item = Trim(std::string_view(v).substr(start, comma - start));
        if (!item.empty()) out.emplace_back(item);
        start = comma + 1;
    }
    return out;
}

bool Settings::Has(const std::string& key) const { return EnvValue(key) || values_.count(key) > 0; }

// Changes the stored value only: while the key's environment variable is set, the getters go on
// returning that.
void Settings::Set(const std::string& key, std::string value) { values_[key] = std::move(value); }

// Lists stored keys only; a setting given solely through the environment does not appear here or
// in LogSummary.
std::vector<std::string> Settings::keys() const {
    std::vector<std::string> out;
    for (auto& [k, v] : values_) out.push_back(k);
    return out;
}

// The order must match GetString, environment first, or logs would name the wrong origin.
std::string Settings::SourceOf(const std::string& key) const {
    if (EnvValue(key)) return "environment " + EnvName(key);
    return values_.count(key) ? source_ : "default";
}

void Settings::LogSummary() const {
    // The value comes through GetString, so the line shows what is in effect, shortened, even
    // where the environment overrides the file.
    for (auto& [k, v] : values_) Log::Info("Setting {} = {} ({})", k, Redacted(GetString(k)), SourceOf(k));
}

}  // namespace engine::platform
