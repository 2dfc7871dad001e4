#pragma once
// Game::States level scenes: the second loop's content (content/loop2/) read into definitions
// and built into scenes.
//
//   Loop2Content content;
//   if (!LoadLoop2Content("content", content, &errors)) ...      // every error: file, path, expectation
//   BuildLevelScene(world, content.levels[0], content, &errors);  // in the active scene
//
// Files (described in docs/CONTENT.md): loop2/loop.json (the loop scene: look, pools, camera
// rig, outline, clock colours), loop2/levels/*.json (one level scene each, in natural order:
// build index 1, 2, ...), loop2/graphs/*.json (behaviour graphs by file name).
// A level scene's first root object holds the LevelView; then come the floor, the walls, the
// doors, the coins and the units (unit 0 the seeker); its navigation data is built from the
// floor and walls and placed while the scene lives (removed with it).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/render/Color.h"

namespace engine {
class World;
class Scene;
}  // namespace engine
namespace engine::anim {
class AnimatorController;
}

namespace Game::States {

struct WallDef {
    engine::Vec2 center{0.0f};  // world x, z
    engine::Vec2 size{1.0f};    // x, z extent
    float height = 1.4f;
};

struct DoorDef {
    engine::Vec2 hinge{0.0f};  // world x, z of the hinge end
    float yaw = 0.0f;          // degrees; the leaf runs along the door's local +x
    float width = 2.0f;
    float angleOffset = 30.0f;
    float lerpFactor = 6.0f;
    float speedFading = 0.97f;
};

struct CoinDef {
    engine::Vec2 position{0.0f};
    int value = 1;
};

struct UnitPlacement {
    engine::Vec2 position{0.0f};
    float yaw = 0.0f;
    engine::render::Color color{1.0f, 0.72f, 0.3f, 1.0f};
};

struct LevelSceneDef {
    std::string file;  // as errors name it
    std::string name;  // the scene's name, shown in the menu
    float duration = 30.0f;
    engine::Vec2 floorSize{20.0f, 20.0f};
    engine::render::Color floorColor{0.55f, 0.8f, 0.55f, 1.0f};
    engine::render::Color wallColor{0.95f, 0.9f, 0.8f, 1.0f};
    engine::render::Color background{0.62f, 0.84f, 0.96f, 1.0f};
    std::vector<WallDef> walls;
    std::vector<DoorDef> doors;
    std::vector<CoinDef> coins;
    std::vector<UnitPlacement> units;  // unit 0 the seeker
    std::string seekerGraph = "seeker";
    std::string hiderGraph = "hider";
};

struct LoopSceneDef {
    std::string file;
    engine::Vec3 cameraPosition{0.0f, 16.0f, -11.0f};  // rig default: offset from the target
    engine::Vec3 cameraLookAt{0.0f, 0.0f, 0.0f};
    float lerpFactor = 0.12f;
    float radius = 50.0f;
    float zoomDuration = 1.0f;
    int cages = 8, sparks = 12, steps = 32;
    engine::render::Color outlineColor{1.0f, 1.0f, 1.0f, 1.0f};
    float outlineWidth = 0.05f;
    engine::render::Color clockRegular{1.0f, 1.0f, 1.0f, 1.0f};
    engine::render::Color clockGreen{0.35f, 0.9f, 0.45f, 1.0f};
    engine::render::Color clockPink{1.0f, 0.4f, 0.7f, 1.0f};
    engine::render::Color accent{1.0f, 0.77f, 0.2f, 1.0f};
    engine::render::Color hideColor{0.3f, 0.78f, 0.45f, 1.0f};
    engine::render::Color seekColor{0.93f, 0.33f, 0.3f, 1.0f};
    std::string title = "HIDE & SEEK";
};

struct Loop2Content {
    LoopSceneDef loop;
    std::vector<LevelSceneDef> levels;
    std::map<std::string, std::shared_ptr<const engine::anim::AnimatorController>> graphs;
};

// Reads and validates contentDir/loop2; false with every error ("file: path: expectation").
bool LoadLoop2Content(const std::string& contentDir, Loop2Content& out, std::vector<std::string>* errors);
// Reads one level from JSON text (tests, tools); file names the text in errors.
bool ReadLevelScene(const std::string& file, const std::string& text, LevelSceneDef& out,
                    std::vector<std::string>* errors);
// Reads one behaviour graph from JSON text.
std::shared_ptr<const engine::anim::AnimatorController> ReadBehaviourGraph(const std::string& file,
                                                                           const std::string& text,
                                                                           std::vector<std::string>* errors);
// Builds a level in the world's active scene. Graph names missing from the content fall back to
// the built-in seeker and hider graphs.
bool BuildLevelScene(engine::World& world, const LevelSceneDef& level, const Loop2Content& content,
                     std::vector<std::string>* errors);

}  // namespace Game::States
