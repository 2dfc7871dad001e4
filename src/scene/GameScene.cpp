/*
 * Builds the whole game in one world and joins the parts by hand. Level and skin content is loaded
 * first, so a failure returns null before the camera and the other objects are made. Then come
 * camera, sounds, sight cone, screens and character roster, and after them the GameFlow, because
 * it is handed references to many of these. Last, the replay, buttons and debug panel are wired,
 * since most of that needs the GameFlow. The decoration beside the levels is made from shared
 * meshes by two helpers.
 */
#include "scene/GameScene.h"

#include "characters/CameraFollowPlayer.h"
#include "characters/CameraWallFade.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterTemplates.h"
#include "engine/audio/audio.h"
#include "engine/core/World.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/Celebration.h"
#include "game/DebugView.h"
#include "look/GameClips.h"
#include "game/GameFlow.h"
#include "game/GameMusic.h"
#include "level/LevelLibrary.h"
#include "level/SkinDef.h"
#include "pickups/Pickups.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayView.h"
#include "services/Tracker.h"
#include "sight/RadarVisualizer.h"
#include "sight/SightCone.h"
#include "ui/LoadingView.h"
#include "ui/LoseView.h"
#include "ui/PlayView.h"
#include "ui/RateView.h"
#include "ui/SettingView.h"
#include "ui/ShopView.h"
#include "ui/StartView.h"
#include "ui/TutorialView.h"
#include "ui/WinView.h"

namespace {

using namespace engine;
using namespace engine::render;

// Decoration blocks along Z. Every third new level placement (levels are 40 apart) moves
// one block 240 units on, so two blocks of 120 keep pace with the levels: the blocks cover
// from 30 units behind to 90 ahead of the level in play, whatever the number of levels.
constexpr float kEnvBlockLength = 120.0f;
// Block 0 runs from -30 to 90 and block 1 from 90 to 210, so they meet without a gap.
constexpr float kEnvBlockStart = -30.0f;

// Position and scale are local to the parent, so props move along when a block is moved. The mesh
// is shared, the material is created for each prop.
SceneObject& Prop(SceneObject& parent, const char* name, const std::shared_ptr<Mesh>& mesh, const Vec3& position,
                  const Vec3& scale, const Color& color) {
    SceneObject& o = parent.world().CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterials = {Material::Create("Lit", color)};
    return o;
}

// Grass strips with trees and rocks along both sides of the levels' path, starting just
// inside the widest floor's edge (the floors cover the strips' inner ends), so the trees
// show at the sides of the view.
SceneObject& EnvBlock(World& world, int index) {
    // Static, so the three shapes are built on the first call and shared by the props of all
    // blocks.
    static auto box = Mesh::Box();
    static auto sphere = Mesh::Sphere(0.5f, 10, 7);
    static auto cylinder = Mesh::Cylinder(0.5f, 1.0f, 8);
    SceneObject& block = world.CreateObject("EnvBlock" + std::to_string(index));
    block.transform().SetPosition({0, 0, kEnvBlockStart + (index + 0.5f) * kEnvBlockLength});
    const Color grass = index % 2 ? colors::Hex(0x86cf8f) : colors::Hex(0x8fd99a);
    const float half = kEnvBlockLength * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        // The strip covers 16 to 66 on its side, and its top lies at -0.1, just under the zero
        // plane.
        Prop(block, "Ground", box, {side * 41.0f, -0.6f, 0}, {50, 1, kEnvBlockLength}, grass);
        for (int i = 0; i < 8; ++i) {
            // Left trees stand at -52.5 to 52.5 and right ones 6 further on, up to 58.5, still
            // inside the block's 60. The shift keeps the two rows from mirroring each other.
            float z = -half + 7.5f + i * 15.0f + (side > 0 ? 6.0f : 0.0f);
            float x = side * (20.0f + (i % 2) * 4.0f);
            Prop(block, "Trunk", cylinder, {x, 0.6f, z}, {0.5f, 1.2f, 0.5f}, colors::Hex(0xa8744f));
            Prop(block, "Crown", sphere, {x, 1.9f, z}, {2.4f, 2.2f, 2.4f}, colors::Hex(0x4fb86a));
        }
        // The side term spreads the rocks: -43 and 17 on the left, -27 and 33 on the right.
        for (float z : {-35.0f, 25.0f})
            Prop(block, "Rock", sphere, {side * 22.0f, 0.2f, z + side * 8.0f}, {1.6f, 0.9f, 1.3f}, colors::Hex(0xb8c0cc));
    }
    return block;
}

}  // namespace

// Returns null when content cannot be loaded, with the reasons added to errors if the caller
// passed a list. Levels and skins each come from ready templates, from a library passed in, or
// else from contentDir; ready templates win over a library.
GameFlow* BuildGameScene(World& world, const GameSceneOptions& options, std::vector<std::string>* errors) {
    world.MakeCurrent();
    InstallPickups(world);  // coin, booster, gate and puddle components; character effects
    LevelLibrary ownLevels;
    SkinLibrary ownSkins;
    const LevelLibrary* levels = options.levels;
    const SkinLibrary* skins = options.skins;
    auto fail = [&](const auto& list) -> GameFlow* {
        if (errors)
            for (const auto& e : list) errors->push_back(e.ToString());
        return nullptr;
    };
    const bool ownLevelTemplates = !options.levelTemplates.empty();
    // Both lists are needed: hider templates without seeker ones count as none, and the skins then
    // come from a library.
    const bool ownSkinTemplates = !options.hiderTemplates.empty() && !options.seekerTemplates.empty();
    if (!levels && !ownLevelTemplates) {
        if (!ownLevels.Load(options.contentDir)) return fail(ownLevels.errors());
        levels = &ownLevels;
    }
    if (!skins && !ownSkinTemplates) {
        if (!ownSkins.Load(options.contentDir)) return fail(ownSkins.errors());
        skins = &ownSkins;
    }

    // Light and fog (the level colours replace background and fog when a level loads).
    RenderSettings& lighting = RenderSystem::Of(world).settings;
    lighting.fog = true;
    // ReplayStage shifts both limits from these values while its camera is further off or nearer.
    lighting.fogStartDistance = 26.0f;
    lighting.fogEndDistance = 70.0f;
    lighting.ambientColor = Color(0.5f, 0.52f, 0.6f, 1);
    lighting.lightColor = Color(0.58f, 0.55f, 0.5f, 1);
    lighting.lightDirection = {-0.45f, -0.8f, 0.35f};

    // Camera.
    SceneObject& cameraObject = world.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 50.0f;
    camera.farClipPlane = 200.0f;
    auto& follow = cameraObject.AddComponent<CameraFollowPlayer>();
    follow.SetEnabled(false);
    cameraObject.AddComponent<CameraWallFade>().follow = &follow;

    // Sounds.
    auto sound = [&world](const char* name, const char* clip) -> audio::AudioSource& {
        return audio::AudioSource::AddWithClip(world.CreateObject(name), look::Clip(clip));
    };
    auto& win = sound("AudioSourceWin", look::clips::kWin);
    auto& lose = sound("AudioSourceLose", look::clips::kLose);
    auto& music = world.CreateObject("Music").AddComponent<GameMusic>();

    // Sight cone (depth camera, floor fan, reveal of hidden bodies), hidden between matches.
    RadarVisualizer& radar = BuildSightCone(world, {.viewCamera = &camera});
    radar.gameObject().SetActive(false);

    // Services.
    world.CreateObject("TrackerController").AddComponent<TrackerController>();

    // Screens.
    ShopView& shop = ShopView::Create(world);
    StartView& start = StartView::Create(world);
    start.SetShopView(shop);
    PlayView& play = PlayView::Create(world);
    play.cameraGameplay = &camera;
    WinView& winView = WinView::Create(world);
    winView.startView = &start;
    LoseView& loseView = LoseView::Create(world);
    ReplayView& replayView = ReplayView::Create(world);
    RateView& rate = RateView::Create(world);
    TutorialView& tutorial = TutorialView::Create(world);
    LoadingView& loading = LoadingView::Create(world);
    ui::Canvas& blockerCanvas = ui::CreateCanvas(world, "Blocker", 45);
    ui::Image& blockerImage = ui::CreateImage(blockerCanvas.rectTransform(), "Blocker", colors::kClear);
    blockerImage.rectTransform().Stretch();
    blockerCanvas.gameObject().SetActive(false);

    Celebration& party = Celebration::Create(world);
    if (start.parentTextCoin) party.coinCounter = &ui::RectOf(*start.parentTextCoin);

    // Roster.
    CharacterManager& roster = CharacterManager::Instance();
    if (ownSkinTemplates) {
        roster.hiderTemplates = options.hiderTemplates;
        roster.seekerTemplates = options.seekerTemplates;
    } else {
        // skins is not null here: with no ready templates it was either passed in or loaded above.
        LoadCharacterTemplates(roster, *skins);
    }

    // The driver.
    SceneObject& flowObject = world.CreateObject("GameFlow");
    // The callback fills the fields from the locals above, captured by reference, so whatever it
    // uses must be created before this point.
    GameFlow& flow = flowObject.AddComponentWith<GameFlow>([&](GameFlow& f) {
        if (ownLevelTemplates) f.levelTemplates = options.levelTemplates;
        else
            for (int i = 0; i < levels->count(); ++i) f.levelTemplates.push_back({levels->templateAt(i), levels->def(i).offsetY});
        f.gameCamera = &camera;
        f.audioSourceWin = &win;
        f.audioSourceLose = &lose;
        f.radarForward = &radar;
        for (int i = 0; i < options.envBlockCount; ++i) f.envBlocks.emplace_back(&EnvBlock(world, i));
        f.loadingView = &loading;
        f.blocker = &blockerCanvas.gameObject();
        f.startView = &start;
        f.playView = &play;
        f.winView = &winView;
        f.loseView = &loseView;
        f.replayView = &replayView;
        f.rateView = &rate;
        f.tutorialView = &tutorial;
        f.shopView = &shop;
        f.celebration = &party;
        f.materialOutlineHider = MakePlayerOutlineMaterial();
        f.autoStartMode = options.autoStartMode;
    });

    // The last seconds of every match, for the lose screen's replay.
    auto& recorder = flowObject.AddComponent<ReplayRecorder>();
    recorder.flow = &flow;
    replayView.flow = &flow;
    replayView.recorder = &recorder;
    replayView.loseView = &loseView;
    // The callbacks below may outlive the view, so they hold a Ref; with the view gone, OnSeeHow
    // answers false as if no replay could open.
    Ref<ReplayView> replayRef(&replayView);
    loseView.OnSeeHow = [replayRef] { return replayRef && replayRef->Open(); };
    // A replay still open would leave the level with a stopped clock and a raised camera.
    flow.OnResultScreensClosed.Attach(replayView, [replayRef] {
        if (replayRef && replayRef->isOpen()) replayRef->Close();
    });

    // The start screen's controls.
    Ref<GameFlow> self(&flow);
    start.buttonHide->onClick.AddListener([self] { if (self) self->OnPlayModeHide(); });
    start.buttonSeek->onClick.AddListener([self] { if (self) self->OnPlayModeSeek(); });
    static constexpr int kBoosterTypes[3] = {0, 1, 2};
    // Bounded both ways: fewer buttons wire fewer types, and a fourth gets no listener. type is
    // captured by value, since it belongs to one round of the loop.
    for (size_t i = 0; i < start.boosterButtons.size() && i < 3; ++i)
        if (auto* b = start.boosterButtons[i]->GetComponent<ui::Button>())
            b->onClick.AddListener([self, type = kBoosterTypes[i]] { if (self) self->OnPlayWithBooster(type); });
    Ref<ShopView> shopRef(&shop);
    start.buttonShop->onClick.AddListener([shopRef] { if (shopRef) shopRef->Open(); });

    // The settings dialog from the start screen, and the developer's debug panel (F1).
    Ref<SettingView> settings(&SettingView::Create(world));
    // The settings button may be missing, unlike the hide, seek and shop buttons above, which must
    // exist.
    if (start.buttonSetting)
        start.buttonSetting->onClick.AddListener([settings] { if (settings) settings->Open(); });
    DebugView& debug = DebugView::Create(world);
    debug.gameFlow = &flow;
    // Set here because the music object was made before the GameFlow existed.
    music.flow = &flow;
    Ref<StartView> startRef(&start);
    debug.OnCashUpdated = [startRef](int coin) { if (startRef) startRef->SetCoin(coin); };
    return &flow;
}
