#pragma once
// LoopFixture: a second-loop root context as the start-up and load states leave it (game
// manager, injector, timer, configuration, model, level view, player links), over a TestWorld,
// with helpers to place units, walls and a walkable floor.
#include <memory>
#include <utility>

#include "TestWorld.h"
#include "engine/core/World.h"
#include "engine/nav/nav.h"
#include "engine/physics/physics.h"
#include "engine/render/MeshRenderer.h"
#include "loop2/config/GameConfig.h"
#include "loop2/config/GameModel.h"
#include "loop2/control/GameManager.h"
#include "loop2/control/PlayerLinks.h"
#include "loop2/core/Timer.h"
#include "loop2/injection/Context.h"
#include "loop2/injection/Injector.h"
#include "loop2/props/LevelView.h"
#include "loop2/units/UnitBuilder.h"
#include "loop2/units/UnitView.h"

struct LoopFixture {
    LoopFixture() {
        timer = &t.world.CreateObject("Loop").AddComponent<Game::Core::Timer>();
        level = &t.world.CreateObject("Level").AddComponent<Game::LevelView>();
        root.Install(gameManager, std::make_shared<Injection::Injector>(root), *timer, config, model, links, *level);
        root.ApplyInstall();
    }
    ~LoopFixture() { gameManager->Dispose(); }

    // A unit listed in the level (index = order of creation).
    Game::UnitView& Unit(Game::UnitDef def) {
        Game::UnitView& unit = Game::BuildUnit(t.world, def);
        level->Units.push_back(&unit);
        return unit;
    }

    // A static box on "Default" (walls, floors).
    engine::SceneObject& Box(const engine::Vec3& center, const engine::Vec3& size) {
        auto& box = t.world.CreateObject("Box");
        box.transform().SetPosition(center);
        box.AddComponentWith<engine::physics::BoxCollider>([&](engine::physics::BoxCollider& b) { b.size = size; });
        return box;
    }

    // A square walkable floor of the given half size centred on the origin, with its collider.
    void Floor(float half) {
        Box({0.0f, -0.5f, 0.0f}, {2 * half, 1.0f, 2 * half});
        engine::nav::NavGeometry g;
        g.AddBox({0.0f, -0.5f, 0.0f}, {2 * half, 1.0f, 2 * half});
        auto built = engine::nav::BuildNavigationData("LoopFloor", g);
        engine::nav::NavigationSystem::Of(t.world).AddNavigationData(*built.data, {0.0f, 0.0f, 0.0f});
    }

    // Frames until the predicate holds; false after the timeout.
    bool RunUntil(const std::function<bool()>& predicate, double seconds = 5.0) { return t.RunUntil(predicate, seconds); }

    TestWorld t;
    Injection::Context root;
    std::shared_ptr<Game::GameManager> gameManager = std::make_shared<Game::GameManager>();
    std::shared_ptr<Game::Config::GameConfig> config = std::make_shared<Game::Config::GameConfig>();
    std::shared_ptr<Game::Config::GameModel> model = std::make_shared<Game::Config::GameModel>(*config);
    Game::Player::PlayerLinks links;
    Game::Core::Timer* timer = nullptr;
    Game::LevelView* level = nullptr;
};

// A unit with no behaviour and no navigation agent, standing at `at` (x, z).
inline Game::UnitView& Plain(LoopFixture& f, const char* name, engine::Vec2 at = {0.0f, 0.0f}) {
    return f.Unit({.name = name, .position = at, .behaviour = nullptr, .navAgent = false});
}

// Renderers of the unit's body ("Visual": body, eyes, pupils, shadow) drawn, and how many there are.
inline std::pair<int, int> DrawnBodyParts(Game::UnitView& unit) {
    int drawn = 0, total = 0;
    for (engine::render::MeshRenderer* r : unit.meshRenderer()->transform().parent()->gameObject()
                                               .GetComponentsInChildren<engine::render::MeshRenderer>(true)) {
        ++total;
        if (r->enabled()) ++drawn;
    }
    return {drawn, total};
}
