#include "loop2/Loop2Scene.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/RunReport.h"
#include "engine/core/World.h"
#include "engine/fx/ParticlePresets.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/render/render.h"
#include "engine/ui/Button.h"
#include "loop2/camera/CameraFollower.h"
#include "loop2/config/GameModel.h"
#include "loop2/core/ComponentPoolFactory.h"
#include "loop2/injection/Context.h"
#include "loop2/props/LevelView.h"
#include "loop2/states/GameMenuState.h"
#include "loop2/states/GamePlayHideState.h"
#include "loop2/states/GamePlaySeekState.h"
#include "loop2/states/GameStartBehaviour.h"
#include "loop2/states/GameStateManager.h"
#include "loop2/states/LevelScenes.h"
#include "loop2/states/SceneLoader.h"
#include "loop2/ui/EndGameHud.h"
#include "loop2/ui/GameHud.h"
#include "loop2/ui/GameView.h"
#include "loop2/ui/LoopScreens.h"
#include "loop2/ui/MenuHud.h"
#include "loop2/ui/UnitsHolderHud.h"
#include "loop2/units/GameManager.h"
#include "loop2/units/PlayerController.h"
#include "loop2/units/PlayerLinks.h"
#include "loop2/units/UnitView.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Game::States::GameState;

// The outline drawn around the player's unit: the engine's silhouette rim.
std::shared_ptr<engine::render::Shader> OutlineShader() { return engine::render::Shader::Find("Outline"); }

engine::Template CageTemplate() {
    return engine::Template("Cage", [](engine::SceneObject& root) {
        engine::World& world = root.world();
        auto metal = engine::render::Material::Create("Lit", engine::render::colors::Hex(0x9fb3c8));
        auto bar = engine::render::Mesh::Cylinder(0.035f, 1.5f, 6);
        constexpr int kBars = 10;
        for (int i = 0; i < kBars; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / kBars;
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

engine::Template SparkTemplate() {
    return engine::Template("Spark", [](engine::SceneObject& root) {
        root.AddComponentWith<engine::fx::ParticleSystem>([](engine::fx::ParticleSystem& p) {
            engine::fx::ApplyPreset(p, engine::fx::ParticlePreset::CoinBurst);
            p.playOnAwake = false;
            p.simulationSpace = engine::fx::SimulationSpace::World;
        });
    });
}

engine::Template FootstepTemplate() {
    return engine::Template("Footstep", [](engine::SceneObject& root) {
        root.AddComponentWith<engine::fx::ParticleSystem>([](engine::fx::ParticleSystem& p) {
            engine::fx::ApplyPreset(p, engine::fx::ParticlePreset::Footprint);
            p.looping = false;
            p.duration = 0.05f;
            p.bursts = {engine::fx::Burst{.time = 0.0f, .count = 1}};
            p.startLifetime = {1.6f, 1.6f};
            p.startSize = {0.45f, 0.45f};
            p.startColor = p.startColor2 = {0.25f, 0.2f, 0.3f, 0.8f};
            p.decalRotation = {0.0f, 0.0f, 0.0f};  // the mark's object lies it flat
            p.simulationSpace = engine::fx::SimulationSpace::Local;
            p.playOnAwake = true;
        });
    });
}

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

// Reports the run, counts matches and, when asked, plays: presses the screens' buttons and
// steers the player's stick.
class Loop2Session : public engine::Component {
public:
    Loop2Options options;
    engine::Ref<Game::GameStartBehaviour> start;
    engine::Ref<Game::UI::GameView> view;
    int finished = 0;

    void Update() override;
    void OnDestroy() override;

private:
    struct Watched {
        engine::Ref<engine::SceneObject> object;
        const char* name;
        bool shown;
    };
    void Hook();
    void OnStateChanged(GameState& state);
    void OnKilled(Game::UnitView& unit);
    void OnRescued(Game::UnitView& unit);
    void OnCoins(Game::UnitView& unit, int32_t value);
    void FlushRescue(int rescuer);
    int IndexOf(const Game::UnitView& unit) const;
    void WatchScreens();
    void AutoPress();
    void Steer();
    bool PickGoal(const Vec3& from, bool hiding, const Vec3& seeker);

    Injection::Context* _context = nullptr;
    Game::GameManager* _gameManager = nullptr;
    std::vector<Watched> _screens;
    std::string _mode;
    int _level = 0;
    int _caught = 0, _rescued = 0, _coins = 0;
    double _matchStart = 0.0;
    int _pendingRescue = -1;
    bool _inMatch = false;
    int _presses = 0;
    double _shownSince = 0.0;
    const void* _shownScreen = nullptr;
    // Bot.
    Vec3 _goal{0.0f};
    bool _hasGoal = false;
    double _goalTime = 0.0;
    Vec3 _lastPosition{0.0f};
    double _progressTime = 0.0;
    engine::nav::NavPath _path;
};

void Loop2Session::Hook() {
    if (_context || !start || !start->Context()) return;
    _context = start->Context();
    _context->Get<Game::States::GameStateManager>().CHANGE_STATE +=
        Utils::Action<GameState&>::Bind<&Loop2Session::OnStateChanged>(this);
    _gameManager = &_context->Get<Game::GameManager>();
    _gameManager->UNIT_KILLED += Utils::Action<Game::UnitView&>::Bind<&Loop2Session::OnKilled>(this);
    _gameManager->UNIT_RESCUED += Utils::Action<Game::UnitView&>::Bind<&Loop2Session::OnRescued>(this);
    _gameManager->COINS_COLLECTED += Utils::Action<Game::UnitView&, int32_t>::Bind<&Loop2Session::OnCoins>(this);
    if (view) {
        _screens = {{engine::Ref<engine::SceneObject>(&view->MenuHud->gameObject()), "loop2_menu", false},
                    {engine::Ref<engine::SceneObject>(&view->GameHud->gameObject()), "loop2_match", false},
                    {engine::Ref<engine::SceneObject>(&view->EndGameHud->gameObject()), "loop2_end", false}};
    }
}

void Loop2Session::OnDestroy() {
    // The root context goes with the start-up component; nothing to undo once it is gone.
    if (!_context || !start || start->Context() != _context) return;
    _context->Get<Game::States::GameStateManager>().CHANGE_STATE -=
        Utils::Action<GameState&>::Bind<&Loop2Session::OnStateChanged>(this);
    _gameManager->UNIT_KILLED -= Utils::Action<Game::UnitView&>::Bind<&Loop2Session::OnKilled>(this);
    _gameManager->UNIT_RESCUED -= Utils::Action<Game::UnitView&>::Bind<&Loop2Session::OnRescued>(this);
    _gameManager->COINS_COLLECTED -= Utils::Action<Game::UnitView&, int32_t>::Bind<&Loop2Session::OnCoins>(this);
}

int Loop2Session::IndexOf(const Game::UnitView& unit) const {
    if (!_context || !_context->Has<Game::LevelView>()) return -1;
    const auto& units = _context->Get<Game::LevelView>().Units;
    for (size_t i = 0; i < units.size(); ++i)
        if (units[i].get() == &unit) return static_cast<int>(i);
    return -1;
}

void Loop2Session::OnStateChanged(GameState& state) {
    auto& model = _context->Get<Game::Config::GameModel>();
    if (dynamic_cast<Game::States::GameMenuState*>(&state)) {
        auto* scene = Game::States::SceneLoader::Of(world()).GetSceneAt(1);
        RunReport::Emit("level_loaded", {{"level", model.Level()},
                                         {"template", scene ? scene->name() : std::string()},
                                         {"position", {0.0, 0.0, 0.0}}});
        return;
    }
    const bool hide = dynamic_cast<Game::States::GamePlayHideState*>(&state) != nullptr;
    const bool seek = dynamic_cast<Game::States::GamePlaySeekState*>(&state) != nullptr;
    if (!hide && !seek) return;
    _mode = hide ? "hide" : "seek";
    _level = model.Level();
    _caught = _rescued = _coins = 0;
    _pendingRescue = -1;
    _matchStart = world().time().time;
    _inMatch = true;
    _hasGoal = false;
    RunReport::Emit("match_start", {{"mode", _mode}, {"level", _level}});
}

void Loop2Session::OnKilled(Game::UnitView& unit) {
    ++_caught;
    RunReport::Emit("caught", {{"hider", IndexOf(unit)}});
}

void Loop2Session::OnRescued(Game::UnitView& unit) {
    FlushRescue(-1);
    ++_rescued;
    _pendingRescue = IndexOf(unit);
}

void Loop2Session::FlushRescue(int rescuer) {
    if (_pendingRescue < 0) return;
    RunReport::Emit("released", {{"hider", _pendingRescue}, {"rescuer", rescuer}});
    _pendingRescue = -1;
}

void Loop2Session::OnCoins(Game::UnitView& unit, int32_t value) {
    FlushRescue(IndexOf(unit));  // a rescue credits its rescuer right after it
    Game::Player::PlayerController* player = _gameManager->Player();
    if (player && &player->View() == &unit) _coins += value;
    RunReport::Emit("coins", {{"value", value}, {"unit", IndexOf(unit)}, {"balance", _coins}});
}

void Loop2Session::WatchScreens() {
    for (Watched& w : _screens) {
        const bool shown = w.object && w.object->activeSelf();
        if (shown && !w.shown) {
            RunReport::Emit("screen", {{"name", w.name}});
            if (w.object.get() == &view->EndGameHud->gameObject() && _inMatch) {
                _inMatch = false;
                ++finished;
                Loop2MatchResult r{_mode, _level, view->EndGameHud->IsWin(), _caught, _rescued, _coins,
                                   world().time().time - _matchStart};
                RunReport::Emit("match_end", {{"mode", r.mode},
                                              {"level", r.level},
                                              {"result", r.win ? "win" : "lose"},
                                              {"caught", r.caught},
                                              {"rescued", r.rescued},
                                              {"coins", r.coins},
                                              {"seconds", r.seconds}});
                if (options.onMatchEnd) options.onMatchEnd(r);
            }
        }
        w.shown = shown;
    }
}

void Loop2Session::AutoPress() {
    Loop2AutoStart mode = options.autoStart;
    if (mode == Loop2AutoStart::Off && options.autoplay) mode = Loop2AutoStart::Alternate;
    if (mode == Loop2AutoStart::Off || !view) return;
    const void* shown = nullptr;
    if (view->MenuHud->IsShown()) shown = view->MenuHud.get();
    else if (view->EndGameHud->IsShown()) shown = view->EndGameHud.get();
    const double now = world().time().unscaledTime;
    if (shown != _shownScreen) {
        _shownScreen = shown;
        _shownSince = now;
    }
    if (!shown || now - _shownSince < options.autoPressDelay) return;
    _shownScreen = nullptr;  // one press per opening
    if (shown == view->EndGameHud.get()) {
        if (view->EndGameHud->BtnRestart) view->EndGameHud->BtnRestart->onClick.Invoke();
        return;
    }
    const bool hide = mode == Loop2AutoStart::Hide || (mode == Loop2AutoStart::Alternate && _presses % 2 == 0);
    ++_presses;
    engine::Ref<engine::ui::Button> button = hide ? view->MenuHud->BtnHide : view->MenuHud->BtnSeek;
    if (button) button->onClick.Invoke();
}

bool Loop2Session::PickGoal(const Vec3& from, bool hiding, const Vec3& seeker) {
    auto& model = _context->Get<Game::Config::GameModel>();
    auto& nav = engine::nav::NavigationSystem::Of(world());
    const auto& b = model.LevelBounds;
    float best = -1e9f;
    bool found = false;
    for (int i = 0; i < 10; ++i) {
        Vec3 p(world().random().Range(b[0], b[2]), 0.0f, world().random().Range(b[1], b[3]));
        engine::nav::NavHit hit;
        if (!nav.SamplePosition(p, 2.0f, hit)) continue;
        float score = hiding ? glm::distance(hit.position, seeker) - 0.3f * glm::distance(hit.position, from)
                             : -glm::distance(hit.position, from) * 0.1f + world().random().value();
        if (score > best) {
            best = score;
            _goal = hit.position;
            found = true;
        }
    }
    _hasGoal = found;
    _goalTime = world().time().time;
    return found;
}

void Loop2Session::Steer() {
    Game::Player::PlayerLinks& links = view->Links();
    Game::Player::PlayerController* player = _gameManager ? _gameManager->Player() : nullptr;
    if (!options.autoplay) return;
    if (!player || player->IsDied() || !_context->Has<Game::LevelView>() || !_inMatch) {
        links.SetScripted(false, {0.0f, 0.0f});
        return;
    }
    const auto& units = _context->Get<Game::LevelView>().Units;
    const Vec3 me = player->View().transform().position();
    const bool hiding = player->View().IsVictim();
    const Vec3 seeker = units.empty() || !units[0] ? Vec3(0.0f) : units[0]->transform().position();
    const double now = world().time().time;
    auto& nav = engine::nav::NavigationSystem::Of(world());

    if (!hiding) {  // chase the nearest hider in plain view
        float nearest = 10.0f;
        for (size_t i = 1; i < units.size(); ++i) {
            if (!units[i] || units[i]->IsDied()) continue;
            const Vec3 p = units[i]->transform().position();
            const float d = glm::distance(p, me);
            engine::nav::NavHit wall;
            if (d < nearest && !nav.Raycast(me, p, wall)) {
                nearest = d;
                _goal = p;
                _hasGoal = true;
                _goalTime = now;
            }
        }
    } else if (glm::distance(seeker, me) < 4.0f && now - _goalTime > 0.6) {
        _hasGoal = false;  // the seeker closes in: run elsewhere
    }
    if (glm::distance(me, _lastPosition) > 0.5f) {
        _lastPosition = me;
        _progressTime = now;
    } else if (now - _progressTime > 1.5) {
        _hasGoal = false;  // stuck
        _progressTime = now;
    }
    if (_hasGoal && (glm::distance(Vec2(me.x, me.z), Vec2(_goal.x, _goal.z)) < 0.6f || now - _goalTime > 4.0)) _hasGoal = false;
    if (!_hasGoal && !PickGoal(me, hiding, seeker)) {
        links.SetScripted(false, {0.0f, 0.0f});
        return;
    }
    Vec3 aim = _goal;
    if (nav.CalculatePath(me, _goal, _path) && _path.corners.size() >= 2) {
        aim = _path.corners[1];
        if (glm::distance(Vec2(aim.x, aim.z), Vec2(me.x, me.z)) < 0.2f && _path.corners.size() >= 3) aim = _path.corners[2];
    }
    Vec2 d(aim.x - me.x, aim.z - me.z);
    const float length = glm::length(d);
    if (length < 1e-3f) {
        links.SetScripted(false, {0.0f, 0.0f});
        return;
    }
    links.SetScripted(true, d / length * 3.5f);
}

void Loop2Session::Update() {
    Hook();
    if (!_context || !start) return;
    WatchScreens();
    AutoPress();
    Steer();
}

Loop2Session* FindSession(engine::World& world) { return world.FindObjectOfType<Loop2Session>(true); }

}  // namespace

bool BuildLoop2(engine::World& world, const Loop2Options& options, std::vector<std::string>* errors) {
    auto content = std::make_shared<Game::States::Loop2Content>();
    if (!Game::States::LoadLoop2Content(options.contentDir, *content, errors)) return false;

    auto& loader = Game::States::SceneLoader::Of(world);
    const Game::States::LoopSceneDef loop = content->loop;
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
        camera.farClipPlane = 200.0f;
        auto& follower = rig.AddComponentWith<Camera::CameraFollower>([&](Camera::CameraFollower& f) {
            f.lerpFactor = loop.lerpFactor;
            f.Radius = loop.radius;
            f.ZoomDuration = loop.zoomDuration;
        });
        follower.SetEnabled(false);

        UI::LoopLook screens;
        screens.title = loop.title;
        screens.accent = loop.accent;
        screens.hideColor = loop.hideColor;
        screens.seekColor = loop.seekColor;
        screens.clock = {loop.clockRegular, loop.clockGreen, loop.clockPink};
        size_t slots = 6;
        for (const auto& level : content->levels) slots = std::max(slots, level.units.size() - 1);

        auto& pools = w.CreateObject("Pools");
        auto& cages = Pool(w, pools, "Cages", CageTemplate(), loop.cages);
        auto& sparks = Pool(w, pools, "Sparks", SparkTemplate(), loop.sparks);
        auto& steps = Pool(w, pools, "Footsteps", FootstepTemplate(), loop.steps);

        auto outline = std::make_shared<engine::render::Material>(OutlineShader());
        outline->SetColor(loop.outlineColor);
        outline->SetFloat("_Width", loop.outlineWidth);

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
        auto& session = w.CreateObject("Loop2Session").AddComponent<Loop2Session>();
        session.options = options2;
        session.start = engine::Ref<GameStartBehaviour>(&startup);
        session.view = engine::Ref<UI::GameView>(&view);
        return true;
    });
    for (const auto& level : content->levels) {
        loader.Register(level.name, [level, content](engine::World& w, engine::Scene&, std::vector<std::string>* e) {
            return Game::States::BuildLevelScene(w, level, *content, e);
        });
    }
    const int first = loader.sceneCount();
    if (!loader.LoadSceneNow(0, errors)) return false;
    world.SetActiveScene(*loader.GetSceneAt(first));
    return true;
}

int Loop2MatchesFinished(engine::World& world) {
    Loop2Session* session = FindSession(world);
    return session ? session->finished : 0;
}

Game::GameStartBehaviour* FindLoop2(engine::World& world) {
    return world.FindObjectOfType<Game::GameStartBehaviour>(true);
}
