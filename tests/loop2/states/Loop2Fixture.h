#pragma once
// Loop2Fixture: the second loop built by BuildLoop2 over a TestWorld, from the game's content or
// from a temporary content folder holding the game's loop scene and graphs with given levels.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "TestWorld.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "loop2/Loop2Scene.h"
#include "loop2/config/GameConfig.h"
#include "loop2/config/GameModel.h"
#include "loop2/control/GameManager.h"
#include "loop2/injection/Context.h"
#include "loop2/props/LevelView.h"
#include "loop2/states/GameStartBehaviour.h"
#include "loop2/states/GameStateManager.h"
#include "loop2/states/SceneLoader.h"
#include "loop2/ui/EndGameHud.h"
#include "loop2/ui/GameHud.h"
#include "loop2/ui/GameView.h"
#include "loop2/ui/MenuHud.h"
#include "loop2/ui/UnitsHolderHud.h"
#include "loop2/units/UnitView.h"

inline std::string GameContent() {
    const char* env = std::getenv("HIDESEEK_CONTENT");
    return env ? env : "content";
}

// A content folder in `folder` with the game's loop.json and graphs and the given level files.
inline std::string ContentWithLevels(const TempFolder& folder, const std::vector<std::string>& levels) {
    namespace fs = std::filesystem;
    const fs::path& root = folder.path();
    fs::create_directories(root / "loop2" / "levels");
    fs::copy(fs::path(GameContent()) / "loop2" / "loop.json", root / "loop2" / "loop.json");
    fs::copy(fs::path(GameContent()) / "loop2" / "graphs", root / "loop2" / "graphs", fs::copy_options::recursive);
    for (size_t i = 0; i < levels.size(); ++i)
        std::ofstream(root / "loop2" / "levels" / ("level_" + std::to_string(i + 1) + ".json")) << levels[i];
    return root.string();
}

// A small open level: floor size x size, the units at the given points (unit 0 the seeker).
inline std::string OpenLevel(const std::string& name, const std::vector<std::pair<float, float>>& units,
                             float duration = 30.0f, float size = 16.0f) {
    std::string u;
    for (const auto& [x, z] : units) u += std::string(u.empty() ? "" : ",") + "{\"position\": [" + std::to_string(x) + ", " + std::to_string(z) + "]}";
    return "{\"name\": \"" + name + "\", \"duration\": " + std::to_string(duration) + ", \"floor\": {\"size\": [" +
           std::to_string(size) + ", " + std::to_string(size) + "]}, \"units\": [" + u + "]}";
}

struct Loop2Fixture {
    // setUp runs on the world before the loop is built (services, settings).
    explicit Loop2Fixture(const std::string& content = GameContent(), Loop2Options options = {},
                          const std::function<void(engine::World&)>& setUp = {}) {
        if (setUp) setUp(t.world);
        options.contentDir = content;
        std::vector<std::string> errors;
        built = BuildLoop2(t.world, options, &errors);
        for (const auto& e : errors) ADD_FAILURE() << e;
    }

    Game::GameStartBehaviour* Start() { return FindLoop2(t.world); }
    Injection::Context& Root() { return *Start()->Context(); }
    Game::States::GameStateManager& States() { return Root().Get<Game::States::GameStateManager>(); }
    Game::States::GameState* Current() { return States().Current(); }
    Game::UI::GameView& View() { return Root().Get<Game::UI::GameView>(); }
    Game::GameManager& Manager() { return Root().Get<Game::GameManager>(); }
    Game::LevelView& Level() { return Root().Get<Game::LevelView>(); }
    Game::Config::GameModel& Model() { return Root().Get<Game::Config::GameModel>(); }
    Game::Config::GameConfig& Config() { return Root().Get<Game::Config::GameConfig>(); }

    template <class S>
    bool RunUntilState(double seconds = 5.0) {
        return t.RunUntil([&] { return Start() && Start()->Context() && dynamic_cast<S*>(Current()); }, seconds);
    }

    TestWorld t;
    bool built = false;
};
