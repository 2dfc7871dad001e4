#pragma once
// Game::Config: the second loop's tuning table and progress model, shared through the root
// context.
//
//   Game::Config::GameConfig config;                        // the default table
//   float speed = config.GetValue(GameParam::Speed);        // 1.0 (stored as the integer 1)
//   config.ParamsMap[GameParam::Speed] = std::string("(0,1,0)");
//   engine::Vec3 v = config.GetV3Value(GameParam::Speed);   // parsed once, then stored as a vector
//   auto model = Game::Config::GameModel::Load(config);      // see GameModel.h
//
// Values are tagged: an integer, a float, a vector or a text. GetValue reads integers and
// floats (and a text holding a number) as float; a vector is an InvalidCastException. A
// parameter the table lacks is a Utils::KeyNotFoundException whose what() is the parameter's
// name ("AudibilityRadius"); there is no fallback value.
// No external source is read: the default table is the configuration. A source that wants to
// supply vectors may store them as text ("(1, 2, 3)" or {"x":1,"y":2,"z":3}); GetV3Value parses
// them on first read.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/MathUtil.h"
#include "loop2/config/GameParam.h"

namespace Game::Config {

using ParamValue = std::variant<int32_t, float, engine::Vec3, std::string>;

class GameConfig {
public:
    // The configuration's name.
    static constexpr const char* Name = "config";

    // Fills ParamsMap with the default table.
    GameConfig();

    // The stored value as a float; Utils::KeyNotFoundException (the name) when absent,
    // Utils::InvalidCastException for a vector or a text that is no number.
    float GetValue(GameParam param) const;
    // The stored value as a vector; a text is parsed (TryParseVector3) and, when it parses,
    // stored back as a vector. Utils::KeyNotFoundException when absent,
    // Utils::InvalidCastException when the value is not (and does not parse as) a vector.
    engine::Vec3 GetV3Value(GameParam param);

    // Reads "(x, y, z)" or {"x":..,"y":..,"z":..} (members in that order). vector gets the
    // numbers read so far (0 for the rest): x, then y only if x parsed, then z only if y
    // parsed. True when all three parsed; false (never an exception) for any malformed text.
    static bool TryParseVector3(std::string_view text, engine::Vec3& vector);

    std::map<GameParam, ParamValue> ParamsMap;
};

}  // namespace Game::Config
