#pragma once
// Game::Config::GameModel: the second loop's progress: the level number (the build index of the
// level's scene: 0 is the loop's own scene, 1 and up are levels), the time-out flag of the
// current match and the walkable bounds of the loaded level.
//
//   auto model = GameModel::Load(config);   // the stored level, or level 1; IsTimeOut false
//   model->SetLevel(model->Level() + 1);    // stored at once: the next Load continues there
//   model->Remove();                        // forget it: the next Load starts at level 1
//
// Stored form: the key "model" of engine::store::DefaultStore() holds the compact JSON text
// {"Level":<int>}. Only the level is kept; IsTimeOut and LevelBounds belong to one match and
// one loaded scene, so a loaded model always starts with IsTimeOut false and zero bounds.
// A missing, unreadable or out-of-range record (level below 1) loads as level 1.
// Save and Remove flush the store, so the level survives the process.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "loop2/utils/Action.h"

namespace Game::Config {

class GameConfig;

class GameModel {
public:
    // The store key of the saved model.
    static constexpr const char* kStoreKey = "model";

    // Level 0, not timed out.
    GameModel() = default;
    // A fresh model for play: level 1, not timed out.
    explicit GameModel(const GameConfig& config);

    // The model for the next level load; never null.
    static std::shared_ptr<GameModel> Load(const GameConfig& config);

    int32_t Level() const { return _level; }
    // Sets the level and stores the model, so that the next Load carries it over.
    void SetLevel(int32_t level);

    // Raises Changed when it is set.
    void SetChanged();
    // Writes {"Level":n} under "model" and flushes the store.
    void Save() const;
    // Deletes "model" from the store and flushes it; harmless when absent.
    void Remove() const;

    // The record Save writes, and the reading of one (false when it is not a valid record).
    std::string ToJson() const;
    static bool FromJson(const std::string& text, int32_t& level);

    Utils::Action<> Changed;
    // True once the current match's time has run out.
    bool IsTimeOut = false;
    // Walkable area of the loaded level in world units: min x, min z, max x, max z.
    std::array<float, 4> LevelBounds{0.0f, 0.0f, 0.0f, 0.0f};

private:
    int32_t _level = 0;
};

}  // namespace Game::Config
