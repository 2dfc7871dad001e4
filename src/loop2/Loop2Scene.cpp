/*
 * Loads the second loop's content, registers one scene builder for the loop and one per level,
 * then builds the loop scene at once and makes it active. The builders run later than the
 * registration, so they hold their own copies of the options and share ownership of the content.
 * Inside the loop scene the order follows the references: camera rig, pools and outline material
 * come first, then the GameView that points at them, then the start-up component, and last the
 * reporter and bot that point at both. The templates at the top supply what the pools hand out.
 */
#include "loop2/Loop2Scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/render.h"
#include "loop2/bot/Loop2Bot.h"
#include "loop2/camera/CameraFollower.h"
#include "loop2/core/ComponentPoolFactory.h"
#include "loop2/injection/Context.h"
#include "loop2/report/Loop2RunReporter.h"
#include "loop2/states/GameStartBehaviour.h"
#include "loop2/states/LevelScenes.h"
#include "loop2/states/SceneLoader.h"
#include "loop2/ui/EndGameHud.h"
#include "loop2/ui/GameHud.h"
#include "loop2/ui/GameView.h"
#include "loop2/ui/LoopScreens.h"
#include "loop2/ui/MenuHud.h"
#include "loop2/ui/UnitsHolderHud.h"
#include "loop2/units/OutlineMaterial.h"
#include "look/ParticlePresets.h"
#include "services/AdManager.h"
#include "services/Tracker.h"

namespace {

// Ten bars stand on a circle of radius 0.55, 36 degrees apart, between two flat rings of radius
// 0.6. Bar 1, for example, sits at x = sin(36°) x 0.55 = 0.32 and z = cos(36°) x 0.55 = 0.44. All
// parts are children of the root with local offsets, so moving the root moves the whole cage.
engine::Template CageTemplate() {
    return engine::Template("Cage", [](engine::SceneObject& root) {
        engine::World& world = root.world();
        auto metal = engine::render::Material::Create("Lit", engine::render::colors::Hex(0x9fb3c8));
        // One mesh and one material serve all the bars of a cage, so changing either changes every
        // bar.
        auto bar = engine::render::Mesh::Cylinder(0.035f, 1.5f, 6);
        constexpr int kBars = 10;
        for (int i = 0; i < kBars; ++i) {
            const float a = engine::math::kTwoPi * static_cast<float>(i) / kBars;
            auto& b = world.CreateObject("Bar");
            b.transform().SetParent(&root.transform(), false);
            b.transform().SetLocalPosition({std::sin(a) * 0.55f, 0.75f, std::cos(a) * 0.55f});
            auto& r = b.AddComponent<engine::render::MeshRenderer>();
            r.mesh = bar;
            r.sharedMaterials = {metal};
        }
        for (float y : {0.03f, 1.5f}) {
            auto& ring = world.CreateObject("Ring");
            ring.transform().SetParent(&root.transform(), false);
            ring.transform().SetLocalPosition({0.0f, y, 0.0f});
            auto& r = ring.AddComponent<engine::render::MeshRenderer>();
            r.mesh = engine::render::Mesh::Cylinder(0.6f, 0.06f, 16);
            r.sharedMaterials = {metal};
        }
    });
}

// A spark stays silent until it is played explicitly, because playOnAwake is off. World space
// leaves particles already in flight where they are if the pooled object is moved.
engine::Template SparkTemplate() {
    return engine::Template("Spark", [](engine::SceneObject& root) {
        root.AddComponentWith<engine::fx::ParticleSystem>([](engine::fx::ParticleSystem& p) {
            look::ApplyPreset(p, look::ParticlePreset::CoinBurst);
            p.playOnAwake = false;
            p.simulationSpace = engine::fx::SimulationSpace::World;
        });
    });
}

// The Footprint preset expects marks to be emitted by hand. This template turns it into a one-shot
// that emits a single mark as it awakes, so one pooled object stands for one footstep. The
// overrides must come after ApplyPreset, which would otherwise write over them.
engine::Template FootstepTemplate() {
    return engine::Template("Footstep", [](engine::SceneObject& root) {
        root.AddComponentWith<engine::fx::ParticleSystem>([](engine::fx::ParticleSystem& p) {
            look::ApplyPreset(p, look::ParticlePreset::Footprint);
            p.looping = false;
            p.duration = 0.05f;
            p.bursts = {engine::fx::Burst{.time = 0.0f, .count = 1}};
            p.startLifetime = {1.6f, 1.6f};
            p.startSize = {0.45f, 0.45f};
            p.startColor = p.startColor2 = {0.25f, 0.2f, 0.3f, 0.8f};
            p.decalRotation = {0.0f, 0.0f, 0.0f};  // the mark's object lies it flat
            // In local space the mark takes its position and tilt from its object, which is why
            // the decal's own rotation above is zero.
            p.simulationSpace = engine::fx::SimulationSpace::Local;
            p.playOnAwake = true;
        });
    });
}

// Makes a holder object that carries the factory and serves as its content parent, with a child
// named after it, such as "CagesStorage", for the pool's storage. Because the storage is itself a
// child of the holder, code that walks the content's children meets it too and has to skip it.
Game::Core::ComponentPoolFactory& Pool(engine::World& world, engine::SceneObject& parent, const char* name,
                                       engine::Template prototype, int count) {
    auto& holder = world.CreateObject(name);
    holder.transform().SetParent(&parent.transform(), false);
    auto& parked = world.CreateObject(std::string(name) + "Storage");
    parked.transform().SetParent(&holder.transform(), false);
    return holder.AddComponentWith<Game::Core::ComponentPoolFactory>([&](Game::Core::ComponentPoolFactory& p) {
        p.Configure({.prototype = std::move(prototype), .count = count, .content = &holder, .poolStorage = &parked});
    });
}

}  // namespace

bool BuildLoop2(engine::World& world, const Loop2Options& options, std::vector<std::string>* errors) {
    // Shared ownership keeps the content alive for the scene builders below, which can run long
    // after this function has returned.
    auto content = std::make_shared<Game::States::Loop2Content>();
    if (!Game::States::LoadLoop2Content(options.contentDir, *content, errors)) return false;

    auto& loader = Game::States::SceneLoader::Of(world);
    const Game::States::LoopSceneDef loop = content->loop;
    // The caller's options may be gone when the builder runs, so it captures a copy, including the
    // match-end callback.
    auto options2 = options;
    loader.Register("Loop2", [loop, options2, content](engine::World& w, engine::Scene&, std::vector<std::string>*) {
        using namespace Game;
        engine::render::RenderSettings& look = engine::render::RenderSystem::Of(w).settings;
        look.fog = true;
        look.fogStartDistance = 30.0f;
        look.fogEndDistance = 80.0f;
        look.ambientColor = {0.52f, 0.54f, 0.62f, 1.0f};
        look.lightColor = {0.6f, 0.57f, 0.52f, 1.0f};
        look.lightDirection = {-0.45f, -0.8f, 0.35f};

        // Camera rig: its position is the camera's offset from what it follows.
        auto& rig = w.CreateObject("CameraRig");
        rig.SetTag("MainCamera");
        rig.transform().SetPosition(loop.cameraPosition);
        rig.transform().LookAt(loop.cameraLookAt);
        auto& camera = rig.AddComponent<engine::render::Camera>();
        // Fog is complete at 80, well inside the far plane at 200, so geometry fades out before it
        // would be cut off.
        camera.farClipPlane = 200.0f;
        auto& follower = rig.AddComponentWith<Camera::CameraFollower>([&](Camera::CameraFollower& f) {
            f.lerpFactor = loop.lerpFactor;
            f.Radius = loop.radius;
            f.ZoomDuration = loop.zoomDuration;
        });
        // The follower starts disabled, so the rig keeps the position and aim set above until
        // something enables it.
        follower.SetEnabled(false);

        UI::LoopLook screens;
        screens.title = loop.title;
        screens.accent = loop.accent;
        screens.hideColor = loop.hideColor;
        screens.seekColor = loop.seekColor;
        screens.clock = {loop.clockRegular, loop.clockGreen, loop.clockPink};
        size_t slots = 6;
        // A level needs one slot fewer than it has units, and six is the minimum: 9 units ask for
        // 8 slots, while 4 units still get 6. The widest level decides, since one HUD serves them
        // all. The subtraction is unsigned, so it relies on every level having at least one unit.
        for (const auto& level : content->levels) slots = std::max(slots, level.units.size() - 1);

        auto& pools = w.CreateObject("Pools");
        auto& cages = Pool(w, pools, "Cages", CageTemplate(), loop.cages);
        auto& sparks = Pool(w, pools, "Sparks", SparkTemplate(), loop.sparks);
        auto& steps = Pool(w, pools, "Footsteps", FootstepTemplate(), loop.steps);

        // A single outline material is made here and handed to the view.
        auto outline = CreateOutlineMaterial(loop.outlineColor, loop.outlineWidth);

        auto& game = w.CreateObject("Game");
        auto& view = game.AddComponentWith<UI::GameView>([&](UI::GameView& v) {
            v.MenuHud = engine::Ref<UI::MenuHud>(&UI::CreateMenuHud(w, screens));
            v.GameHud = engine::Ref<UI::GameHud>(&UI::CreateGameHud(w, screens));
            v.UnitsHolderHud = engine::Ref<UI::UnitsHolderHud>(&UI::CreateUnitsHolderHud(w, screens, static_cast<int>(slots)));
            v.EndGameHud = engine::Ref<UI::EndGameHud>(&UI::CreateEndGameHud(w, screens));
            v.CameraFollower = engine::Ref<Camera::CameraFollower>(&follower);
            v.CagesPool = engine::Ref<Core::ComponentPoolFactory>(&cages);
            v.SparksEffectPool = engine::Ref<Core::ComponentPoolFactory>(&sparks);
            v.StepsEffectPool = engine::Ref<Core::ComponentPoolFactory>(&steps);
            v.OutlineMaterials = {outline};
        });
        auto& startup = game.AddComponent<GameStartBehaviour>();
        // The phone services shared with the primary loop: an analytics controller of the loop's
        // own (ready once the service's dependency check answers, so the end screen's
        // advertisement events are sent) and the advertising manager, made now so that an
        // interstitial has loaded by the first end screen.
        w.CreateObject("TrackerController").AddComponent<TrackerController>();
        AdManager::Instance();
        auto& session = w.CreateObject("Loop2Session");
        auto& reporter = session.AddComponent<Loop2RunReporter>();
        // The reporter and the bot both reach the match through these two references, so they are
        // added after the view and the start-up component exist.
        reporter.start = engine::Ref<GameStartBehaviour>(&startup);
        reporter.view = engine::Ref<UI::GameView>(&view);
        reporter.onMatchEnd = options2.onMatchEnd;
        auto& bot = session.AddComponent<Loop2Bot>();
        bot.start = engine::Ref<GameStartBehaviour>(&startup);
        bot.view = engine::Ref<UI::GameView>(&view);
        bot.autoplay = options2.autoplay;
        bot.autoStart = options2.autoStart;
        bot.pressDelay = options2.autoPressDelay;
        return true;
    });
    // Levels are registered after the loop scene so that index 0 stays the loop and the levels
    // follow in file order. Each builder keeps its own copy of its level definition.
    for (const auto& level : content->levels) {
        loader.Register(level.name, [level, content](engine::World& w, engine::Scene&, std::vector<std::string>* e) {
            return Game::States::BuildLevelScene(w, level, *content, e);
        });
    }
    // Taken before loading, this count is the position the new scene will have: with two scenes
    // already loaded, the loop scene becomes number 2. The 0 passed to LoadSceneNow is a
    // registration index, a different numbering.
    const int first = loader.sceneCount();
    if (!loader.LoadSceneNow(0, errors)) return false;
    world.SetActiveScene(*loader.GetSceneAt(first));
    return true;
}

// The reporter is looked up in the world on each call and no pointer is kept, so the answer
// follows whatever scene is loaded at that moment.
int Loop2MatchesFinished(engine::World& world) {
    Loop2RunReporter* reporter = world.FindObjectOfType<Loop2RunReporter>(true);
    return reporter ? reporter->finished() : 0;
}

Game::GameStartBehaviour* FindLoop2(engine::World& world) {
    return world.FindObjectOfType<Game::GameStartBehaviour>(true);
}
