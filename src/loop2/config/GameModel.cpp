/*
 * Keeps the level number in the key-value store as a small JSON record and reads it back for the
 * next level load. SetLevel writes through Save at once, and Load accepts a record only if
 * FromJson finds it valid.
 */
#include "loop2/config/GameModel.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"
#include "loop2/config/GameConfig.h"
#include "loop2/utils/ActionExtentions.h"

namespace Game::Config {

GameModel::GameModel(const GameConfig& /*config*/) : _level(1) {}

std::shared_ptr<GameModel> GameModel::Load(const GameConfig& config) {
    auto model = std::make_shared<GameModel>(config);
    auto& store = engine::store::DefaultStore();
    // A missing record is the normal first start and gives no warning, unlike an unreadable one.
    if (!store.HasKey(kStoreKey)) return model;
    int32_t level = 1;
    if (FromJson(store.GetString(kStoreKey), level)) {
        model->_level = level;
    } else {
        engine::Log::Warn("GameModel: the stored \"{}\" record is unreadable; starting at level 1", kStoreKey);
    }
    return model;
}

// The field is set before Save because ToJson reads it. Changed is not raised here.
void GameModel::SetLevel(int32_t level) {
    _level = level;
    Save();
}

void GameModel::SetChanged() { Utils::SafeInvoke(Changed); }

std::string GameModel::ToJson() const { return nlohmann::json{{"Level", _level}}.dump(); }

bool GameModel::FromJson(const std::string& text, int32_t& level) {
    // The false turns exceptions off: malformed text gives a discarded value instead.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    auto it = j.find("Level");
    if (it == j.end() || !it->is_number_integer()) return false;
    // Read as 64 bits so that a large number fails the range check; cut to 32 bits first,
    // 4294967297 would pass as level 1.
    auto value = it->get<int64_t>();
    if (value < 1 || value > INT32_MAX) return false;
    level = static_cast<int32_t>(value);
    return true;
}

void GameModel::Save() const {
    auto& store = engine::store::DefaultStore();
    store.SetString(kStoreKey, ToJson());
    store.Flush();
}

void GameModel::Remove() const {
    auto& store = engine::store::DefaultStore();
    store.DeleteKey(kStoreKey);
    store.Flush();
}

}  // namespace Game::Config
