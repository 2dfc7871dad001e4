#pragma once
// BuildGameScene: makes the primary loop's game scene in a world: the game camera with its
// CameraFollowPlayer, the scene's light and fog, the win and lose sounds, the sight cone,
// the decoration blocks, every screen (loading, start, match display, win, lose, rating,
// tutorial, shop) with the start screen's buttons connected, the roster with its skin
// templates, the analytics controller and the GameFlow with one level template per level
// of the content. The GameFlow starts at the next frame (loading screen, then level 1 or the
// saved level).
//
// What it does not: open a window, choose a store or renderer (the caller does), save the
// profile (add SerializeEventHandler where the app wants saving).
//
//   engine::World world;
//   std::vector<std::string> errors;
//   GameFlow* flow = BuildGameScene(world, {.contentDir = "content", .autoStartMode = GameMode::Hide}, &errors);
//   if (!flow) { for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str()); return 2; }
//   flow->OnMatchEnd.Attach([&](const MatchResult& r) { wins += r.won; });
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/GameMode.h"
#include "engine/core/Template.h"
#include "game/GameFlow.h"

namespace engine { class World; }
class LevelLibrary;
class SkinLibrary;

struct GameSceneOptions {
    // The content folder (levels/, skins/); used for what is not given below.
    std::filesystem::path contentDir = "content";
    // Already loaded content (kept by the caller only during the call; templates are copied).
    const LevelLibrary* levels = nullptr;
    const SkinLibrary* skins = nullptr;
    // Ready-made templates (tests, tools): when not empty they are used instead of the
    // level library / the skin library.
    std::vector<GameLevelTemplate> levelTemplates;
    std::vector<engine::Template> hiderTemplates;
    std::vector<engine::Template> seekerTemplates;
    // Every start screen starts a match in this mode by itself (no click needed).
    std::optional<GameMode> autoStartMode;
    // Decoration blocks along the world Z axis (moved forward as levels are placed); two
    // keep pace with the levels.
    int envBlockCount = 2;
};

// Builds the scene; nullptr with the content errors in *errors when the content is bad.
GameFlow* BuildGameScene(engine::World& world, const GameSceneOptions& options, std::vector<std::string>* errors = nullptr);
