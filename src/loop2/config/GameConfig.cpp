/*
 * Holds the tuning table as tagged values and converts them on reading. Both getters look the key
 * up through Find, which throws for an absent one. GetValue leaves the table unchanged, while
 * GetV3Value replaces a text by the vector parsed from it, so later reads skip the parsing.
 * TryParseVector3 brings both accepted notations to one form of comma-separated pieces with the
 * number after a colon.
 */
#include "loop2/config/GameConfig.h"

#include <charconv>
#include <cstdlib>
#include <vector>

#include "loop2/utils/Exceptions.h"

namespace Game::Config {

namespace {

// A vector gives an empty text. Numbers give text without a colon, which TryParseVector3 refuses,
// so a plain number is not taken for a vector.
std::string TextOf(const ParamValue& v) {
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) {
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *f);
        return ec == std::errc() ? std::string(buf, end) : std::string();
    }
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return std::string();
}

// A decimal number with optional surrounding white space, as a float.
bool ParseFloat(std::string_view text, float& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    // std::from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be used up: "3.5" passes, "3.5m" does not.
    return ec == std::errc() && end == text.data() + text.size();
}

// `from` must not be empty, or i would stop advancing. Inserted text is not scanned again, so
// replacing "," by ",:" ends.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(s.size() * 2);
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, from.size(), from) == 0) {
            out += to;
            i += from.size();
        } else {
            out += s[i++];
        }
    }
    return out;
}

const ParamValue& Find(const std::map<GameParam, ParamValue>& map, GameParam param) {
    auto it = map.find(param);
    if (it == map.end()) throw Utils::KeyNotFoundException(Utils::EnumUtils::GetName(param));
    return it->second;
}

}  // namespace

// Every GameParam needs an entry here, because the getters throw for a missing one. Integer or
// float makes no difference to GetValue.
GameConfig::GameConfig() {
    ParamsMap.emplace(GameParam::Speed, int32_t{1});
    ParamsMap.emplace(GameParam::AngleLerpFactor, int32_t{10});
    ParamsMap.emplace(GameParam::UnitRotateSpeed, int32_t{300});
    ParamsMap.emplace(GameParam::EnemySpeed, 5.0f);
    ParamsMap.emplace(GameParam::CoinRadius, 1.0f);
    ParamsMap.emplace(GameParam::CoinsByRescue, 10.0f);
    ParamsMap.emplace(GameParam::AudibilityRadius, 10.0f);
    ParamsMap.emplace(GameParam::MinDistanceToEnemy, int32_t{5});
    ParamsMap.emplace(GameParam::RescueReloadDuration, int32_t{3});
    ParamsMap.emplace(GameParam::GameStartDelayDuration, int32_t{3});
    ParamsMap.emplace(GameParam::CameraGameZoom, int32_t{60});
    ParamsMap.emplace(GameParam::CameraMenuZoom, int32_t{88});
    ParamsMap.emplace(GameParam::CameraSeekZoom, int32_t{15});
}

float GameConfig::GetValue(GameParam param) const {
    const ParamValue& v = Find(ParamsMap, param);
    if (auto* i = std::get_if<int32_t>(&v)) return static_cast<float>(*i);
    if (auto* f = std::get_if<float>(&v)) return *f;
    float parsed = 0.0f;
    if (auto* s = std::get_if<std::string>(&v); s && ParseFloat(*s, parsed)) return parsed;
    throw Utils::InvalidCastException(Utils::EnumUtils::GetName(param) + " is not a number");
}

engine::Vec3 GameConfig::GetV3Value(GameParam param) {
    // Called for its exception: operator[] on the next line would otherwise insert an integer 0
    // for a missing key.
    Find(ParamsMap, param);
    ParamValue& v = ParamsMap[param];
    if (!std::holds_alternative<engine::Vec3>(v)) {
        engine::Vec3 parsed(0.0f);
        // Parsing goes into a local, so a text that fails halfway stays in the table unchanged.
        if (TryParseVector3(TextOf(v), parsed)) v = parsed;
    }
    if (auto* vec = std::get_if<engine::Vec3>(&v)) return *vec;
    throw Utils::InvalidCastException(Utils::EnumUtils::GetName(param) + " is not a vector");
}

bool GameConfig::TryParseVector3(std::string_view input, engine::Vec3& vector) {
    vector = engine::Vec3(0.0f);
    std::string text(input);
    // Turns "(1, 2, 3)" into ":1,:2,:3", so each piece has its number after a colon, as in the
    // JSON form.
    if (text.find('(') != std::string::npos) {
        text = ReplaceAll(text, "(", ":");
        text = ReplaceAll(text, ",", ",:");
        std::erase(text, ')');
        std::erase(text, ' ');
    }
    // {"x":1,"y":2,"z":3} becomes {x:1,y:2,z:3 here; the leftover brace stands before the first
    // colon and is skipped with the name.
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n' || c == '}' || c == '"'; });

    // The pieces are views into text, which must not change from here on.
    std::vector<std::string_view> pieces;
    std::string_view rest(text);
    for (;;) {
        size_t comma = rest.find(',');
        pieces.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }

    float values[3] = {0.0f, 0.0f, 0.0f};
    // Member names are not checked, only their order counts, and pieces after the third are
    // ignored.
    for (int i = 0; i < 3; ++i) {
        if (static_cast<size_t>(i) >= pieces.size()) return false;
        size_t colon = pieces[static_cast<size_t>(i)].find(':');
        if (colon == std::string_view::npos) return false;
        std::string_view number = pieces[static_cast<size_t>(i)].substr(colon + 1);
        if (size_t next = number.find(':'); next != std::string_view::npos) number = number.substr(0, next);
        if (!ParseFloat(number, values[i])) return false;
        // Written as each number parses: "(1,a,3)" returns false and leaves (1, 0, 0).
        vector[i] = values[i];
    }
    return true;
}

}  // namespace Game::Config
