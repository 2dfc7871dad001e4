/*
 * Runs the game from one level to the next: it builds a level, plays a timed hide or seek match on
 * it, settles the result and moves on. LoadLevel places the level and its characters, and
 * OnGameStart then runs two sequences side by side, Countdown for the clock and CharacterStart for
 * the controllers. Character events and Update feed the counters until OnHiderPlayerCaught,
 * OnAllHidersCaught or OnTimeOut sets gameEnd and reports through EndMatch. The result screens
 * call back into OnReplay, OnNext, OnSkip or OnReplayLevelWithBooster, which run ClearLevel before
 * LoadLevel. Both of those read isReplay, so it must hold its new value before ClearLevel is
 * called.
 */
#include "game/GameFlow.h"

#include "game/Celebration.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "boosters/Boosters.h"
#include "characters/CameraFollowPlayer.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterPoints.h"
#include "characters/CoinController.h"
#include "characters/Hider.h"
#include "characters/LevelController.h"
#include "characters/Seeker.h"
#include "control/HiderAIController.h"
#include "control/HiderPlayerController.h"
#include "control/SeekerAIController.h"
#include "control/SeekerPlayerControler.h"
#include "report/RunReport.h"
#include "engine/anim/Animator.h"
#include "engine/audio/audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/platform/Application.h"
#include "engine/render/render.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/Tween.h"
#include "profile/StoreKeys.h"
#include "profile/UserData.h"
#include "replay/ReplayView.h"
#include "services/AdManager.h"
#include "services/RemoteConfigControl.h"
#include "services/Tracker.h"
#include "sight/RadarVisualizer.h"
#include "ui/LoadingView.h"
#include "ui/LoseView.h"
#include "ui/PlayView.h"
#include "ui/RateView.h"
#include "ui/ShopView.h"
#include "ui/StartView.h"
#include "ui/ToastMessage.h"
#include "ui/TutorialView.h"
#include "ui/WinView.h"

namespace {

using engine::Quat;
using engine::Vec3;
using engine::Vec4;

// 0 dB leaves a channel's level unchanged; -80 dB scales its amplitude to one ten-thousandth,
// which is silence in practice.
constexpr float kVolumeOn = 0.0f;     // dB
constexpr float kVolumeOff = -80.0f;  // dB

// Pitch about the world X axis, and F = that rotation applied to +Z.
Quat Pitch(float degrees) { return glm::angleAxis(glm::radians(degrees), engine::math::kRight); }
Vec3 ForwardOf(const Quat& r) { return r * engine::math::kForward; }

// The same two words go into the run report and the analytics events, so changing them changes
// both outputs.
const char* ModeText(GameMode mode) { return mode == GameMode::Seek ? "seek" : "hide"; }

nlohmann::json ToJson(const Vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Start-up

void GameFlow::Start() {
    engine::platform::Application::Of(world()).targetFrameRate = 60;
    UserData::Load(false);
    characterManager = &CharacterManager::Instance();
    // A mixer assigned beforehand is kept. This has to come before SetVolumes, which does nothing
    // without a mixer.
    if (!audioMixer) audioMixer = &engine::audio::AudioSystem::Of(world()).mixer();
    SetVolumes();

    // The callbacks below are kept by views and services and run later. They capture this Ref and
    // test it, rather than using a bare this, so a call that arrives after the component is gone
    // does nothing.
    engine::Ref<GameFlow> self(this);
    if (loseView) {
        loseView->OnReplay = [self] { if (self) self->OnReplay(); };
        loseView->OnSkip = [self] { if (self) self->OnSkip(); };
        loseView->OnNext = [self] { if (self) self->OnNext(); };
        loseView->OnSpeedUp = [self] {
            if (!self) return;
            // The flag is set before the reload and survives it, because neither ClearLevel nor
            // LoadLevel resets the booster flags. It is used up later, when CharacterStart or
            // SeekCompletion applies the booster to the player's character.
            self->useSpeedBoost = true;
            self->OnReplayLevelWithBooster();
        };
        loseView->OnInvisible = [self] {
            if (!self) return;
            self->useInvisibility = true;
            self->OnReplayLevelWithBooster();
        };
        loseView->OnIgnoreWall = [self] {
            if (!self) return;
            self->useIgnoreWall = true;
            self->OnReplayLevelWithBooster();
        };
    }
    if (winView) {
        winView->OnReplay = [self] { if (self) self->OnReplay(); };
        winView->OnNext = [self] { if (self) self->OnNext(); };
    }

    // This is raised for whichever character takes a coin; OnCoinCollected drops the ones that the
    // player did not take.
    CoinController::CoinCollectedEvent.Attach(*this, [self](Character& character, CoinController& coin) {
        if (self) self->OnCoinCollected(character, coin.value);
    });

    // If the services are already up, their set-up runs at once. Otherwise the subscription id is
    // kept so that OnDestroy can cancel it; OnServicesReady sets it back to 0 once it has run.
    if (Tracker::IsReady()) OnServicesReady();
    else servicesReadyId_ = Tracker::SubscribeServicesReady([self] { if (self) self->OnServicesReady(); });

    // The first level loads when the loading view closes. Without a loading view Start loads no
    // level, and LoadLevel has to be called from elsewhere.
    if (loadingView) {
        loadingView->Open();
        loadingView->OnClose = [self] { if (self) self->LoadLevel(); };
    }

    if (shopView) {
        shopView->OnHiderIdChange = [self] { if (self) self->OnHiderIdChange(); };
        shopView->OnSeekerIdChange = [self] { if (self) self->OnSeekerIdChange(); };
    }
}

// Gives back what is registered outside this component: a subscription still waiting, and the
// navigation data of the current level. The validity test is needed because ClearLevel may already
// have removed that data.
void GameFlow::OnDestroy() {
    if (servicesReadyId_) Tracker::UnsubscribeServicesReady(servicesReadyId_);
    auto& navigation = engine::nav::NavigationSystem::Of(world());
    if (navigation.IsValid(currentNavMeshDataInstance)) navigation.RemoveNavigationData(currentNavMeshDataInstance);
}

// Reads the saved switches, where 1 means on and any other value mutes the channel. Music and
// effects are set independently of each other.
void GameFlow::SetVolumes() {
    if (!audioMixer) return;
    auto& store = engine::store::DefaultStore();
    int music = store.GetInt(StoreKeys::music, StoreDefaults::music);
    int sound = store.GetInt(StoreKeys::sound, StoreDefaults::sound);
    audioMixer->SetFloat("MusicVolume", music == 1 ? kVolumeOn : kVolumeOff);
    audioMixer->SetFloat("EffectVolume", sound == 1 ? kVolumeOn : kVolumeOff);
}

void GameFlow::OnServicesReady() {
    servicesReadyId_ = 0;
    RemoteConfigControl::Instance().InitializeServices();
    AppEventTracker::SetUserPropertyLevel(level());
}

void GameFlow::SetupAdManagerForIOS() {
    engine::Ref<GameFlow> self(this);
    auto set = [self](float db) {
        if (!self || !self->audioMixer) return;
        self->audioMixer->SetFloat("EffectVolume", db);
        self->audioMixer->SetFloat("MusicVolume", db);
    };
    AdManager& ads = AdManager::Instance();
    ads.AudioPauseAction = [set] { set(kVolumeOff); };
    ads.AudioResumeAction = [set] { set(kVolumeOn); };
}

// The result is at least 1, also without a profile or with a smaller saved number. LoadLevel
// relies on this: (level() - 1) % count would be negative for level 0 and index outside the
// template list.
int GameFlow::level() const {
    int n = UserData::current ? UserData::current->level : 1;
    return std::max(1, n);
}

CameraFollowPlayer* GameFlow::cameraFollow() const {
    return gameCamera ? gameCamera->gameObject().GetComponent<CameraFollowPlayer>() : nullptr;
}

// The player is the seeker in seek mode and hider 0 in hide mode. The result is null when that
// character does not exist, so callers must test it or, as OnCoinCollected does, merely compare
// with it.
Character* GameFlow::playerCharacter() const {
    if (!characterManager) return nullptr;
    if (mode == GameMode::Seek) return characterManager->seeker.get();
    auto& hiders = *characterManager->hiders;
    return hiders.empty() ? nullptr : hiders[0].get();
}

// Gives the hider's place in the manager's list, or -1 when it is not there; the run report uses
// it to name hiders.
int GameFlow::IndexOf(const Hider& hider) const {
    if (!characterManager) return -1;
    auto& hiders = *characterManager->hiders;
    for (size_t i = 0; i < hiders.size(); ++i)
        if (hiders[i].get() == &hider) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------------------------------
// Level lifecycle

void GameFlow::LoadLevel() {
    if (levelTemplates.empty()) {
        engine::Log::Error("GameFlow.LoadLevel: levelTemplates is empty; give the scene at least one level template");
        return;
    }
    if (!characterManager) characterManager = &CharacterManager::Instance();

    // 1. A new placement goes 40 units further on; the first level and replays stay.
    if (!isReplay && !isFirstLoaded) {
        // The old level still stands until the camera has moved on, so a new one needs its own
        // place. The counter numbers these placements, and FinishLevelChange derives from it when
        // to move a scenery block.
        levelPosition.z += kLevelSpacing;
        loadNewMapTimeCount += 1;
    }
    // 2. Template of the saved level number.
    const int count = static_cast<int>(levelTemplates.size());
    // Levels beyond the last template start again at the first. With 10 templates, level 10 gives
    // index 9 and level 11 gives (11 - 1) % 10 = 0.
    levelTemplateIndex_ = (level() - 1) % count;
    const GameLevelTemplate& entry = levelTemplates[levelTemplateIndex_];
    // 3. Offsets of every load add up, replays included.
    levelPosition.y += entry.offsetY;
    // 4. Build the level.
    engine::SceneObject& root = entry.levelTemplate.Instantiate(world(), levelPosition, engine::math::kIdentity);
    // A template without a controller cannot be played, so the root just built is destroyed again.
    // levelInstance is not assigned, and if ClearLevel has emptied it, OnGameStart refuses to
    // start a match.
    LevelController* controller = root.GetComponent<LevelController>();
    if (!controller) {
        engine::Log::Error("GameFlow.LoadLevel: template '{}' has no LevelController at its root; fix the level template",
                           entry.levelTemplate.name());
        engine::Destroy(root);
        return;
    }
    levelInstance = controller;
    // 5.
    loseThisLevelTimeCount = isReplay ? loseThisLevelTimeCount + 1 : 0;
    // 6. Navigation data at the level's place.
    auto& navigation = engine::nav::NavigationSystem::Of(world());
    if (controller->navMeshData) {
        // The data goes to the same position as the level root so that it matches the geometry.
        // The handle is kept because ClearLevel and OnDestroy need it to remove the data.
        currentNavMeshDataInstance = navigation.AddNavigationData(*controller->navMeshData, levelPosition, engine::math::kIdentity);
    } else {
        currentNavMeshDataInstance = {};
        engine::Log::Warn("GameFlow.LoadLevel: level '{}' has no navigation data; computer-driven characters cannot walk",
                          entry.levelTemplate.name());
    }
    // 7. Match state.
    minCaughtHiderCount = static_cast<int>(controller->minHiderSeekCount);
    isPlaying = false;
    isCountdownPlayingTime = false;
    gameEnd = false;
    caughtHiderCount = 0;
    rescuedHiderCount = 0;
    collectedCoin = 0;
    duration = controller->duration;
    time = duration + kClockExtra;
    // 8. Screens.
    if (playView) playView->SetCount(0, true);
    if (startView) {
        startView->Open();
        startView->SetLevel(level());
        startView->SetCoin(UserData::current ? UserData::current->coin : 0);
    }
    // 9. Characters.
    characterManager->Spawn();
    // 10-11. Start animations and places.
    CharacterPoints* points = controller->characterPoints.get();
    // Index -1 asks for the seeker's place, and hiders use 0 and up. A level without character
    // points puts everyone at the level's own position.
    const std::string startAnimation = points ? points->startAnimation : std::string("Idle");
    const Vec3 spawn = points ? points->GetPosition(-1) : levelPosition;
    if (Seeker* seeker = characterManager->seeker.get()) {
        if (seeker->animator) {
            seeker->animator->Play(startAnimation);
            seeker->animator->SetBool("ground", startAnimation == "idle");
        }
        SetTransform(*seeker, spawn, true);
    }
    auto& hiders = *characterManager->hiders;
    for (size_t i = 0; i < hiders.size(); ++i) {
        Hider* hider = hiders[i].get();
        if (!hider) continue;
        if (hider->animator) {
            hider->animator->Play(startAnimation);
            hider->animator->Play("idle", 0, 0.0f);
        }
        SetTransform(*hider, points ? points->GetPosition(static_cast<int>(i)) : levelPosition, false);
    }
    // 12. Frame the start screen.
    FrameStartScreen(spawn);
    // 13. Analytics.
    AppEventTracker::PushEvent_Level(level(), true, isReplay);
    // The extra day event goes out only while the profile's active day is 1. DayZeroAndFinish
    // sends its counterpart with the result when the match ends.
    if (UserData::current && UserData::current->dayActive == 1)
        AppEventTracker::PushEvent_LevelDay0_Start(level(), "start", ModeText(mode));

    RunReport::Emit("level_loaded",
                    {{"level", level()}, {"template", levelTemplateIndex_}, {"position", ToJson(levelPosition)}});
    if (autoStartMode) {
        // A start still pending from an earlier load is stopped first, so that two of them cannot
        // both begin a match.
        StopSequence(autoStart_);
        autoStart_ = StartSequence(AutoStart());
    }
}

// Places the camera cameraStartDistance behind the spawn point along its own view direction, which
// puts the spawn point in the centre of the picture. At pitch 0, with distance 10 and a spawn at z
// = 40, the camera stands at z = 30 and looks along +Z. The background blends to the wall colour
// and the fog to the floor colour; a missing material keeps the current colour.
void GameFlow::FrameStartScreen(const Vec3& spawn) {
    const Quat rotation = Pitch(cameraStartAngle);
    const Vec3 position = spawn - ForwardOf(rotation) * cameraStartDistance;
    const Vec4 wall = levelInstance->materialWall ? levelInstance->materialWall->color() : BackgroundColor();
    auto& settings = engine::render::RenderSystem::Of(world()).settings;
    const Vec4 floor = levelInstance->materialFloor ? levelInstance->materialFloor->color() : settings.fogColor;

    // On the first load there is no earlier level to travel from, so camera and colours jump
    // straight to their targets. Clearing the flag also makes the next load that is not a replay
    // move on to a new place.
    if (isFirstLoaded) {
        isFirstLoaded = false;
        if (gameCamera) gameCamera->transform().SetPositionAndRotation(position, rotation);
        ApplyColors(wall, floor);
        return;
    }
    // The starting colours are copied before the tween begins, because ApplyColors overwrites the
    // settings on every step. Blending from the live values would compound each step instead of
    // running evenly: from 0.2 to 0.6, a factor of 0.5 must give 0.4.
    const Vec4 backgroundFrom = BackgroundColor();
    const Vec4 fogFrom = settings.fogColor;
    engine::Ref<GameFlow> self(this);
    // The factor is shared between the tween's getter, setter and update callback, which are still
    // used after this function has returned; a local variable would be gone by then.
    auto factor = std::make_shared<float>(0.0f);
    engine::tween::To([factor] { return *factor; }, [factor](float f) { *factor = f; }, 1.0f, kLevelChangeSeconds)
        .SetTarget(*this)
        .OnUpdate([self, factor, backgroundFrom, fogFrom, wall, floor] {
            if (!self) return;
            const float f = *factor;
            self->ApplyColors(backgroundFrom + (wall - backgroundFrom) * f, fogFrom + (floor - fogFrom) * f);
        });
    // With no camera there is no move whose end could trigger the clean-up, so it is done at once.
    if (!gameCamera) {
        FinishLevelChange();
        return;
    }
    // AutoStart waits on this flag, so an automatic match does not begin while the camera is still
    // travelling to the level. FinishLevelChange clears it.
    levelChanging_ = true;
    CameraTweenTransformation(gameCamera->gameObject(), position, rotation, kLevelChangeSeconds, [self] {
        if (self) self->FinishLevelChange();
    });
}

engine::Vec4 GameFlow::BackgroundColor() const {
    if (materialBackground) return materialBackground->color();
    return engine::render::RenderSystem::Of(world()).settings.backgroundColor;
}

void GameFlow::ApplyColors(const Vec4& background, const Vec4& fog) {
    if (materialBackground) materialBackground->SetColor(background);
    auto& settings = engine::render::RenderSystem::Of(world()).settings;
    settings.backgroundColor = background;
    settings.fogColor = fog;
}

// Runs when the camera has arrived, so the previous level disappears only after it has been left
// behind. After a replay there may be no previous level, hence the test.
void GameFlow::FinishLevelChange() {
    levelChanging_ = false;
    if (LevelController* previous = levelInstancePrevious.get()) engine::Destroy(previous->gameObject());
    levelInstancePrevious.Reset();
    const int n = loadNewMapTimeCount;
    // Every third placement moves one scenery block forward, taking the blocks in turn. With two
    // blocks, n = 4 gives index 0, n = 7 gives 1 and n = 10 gives (3 - 1) % 2 = 0. n = 1 has to be
    // excluded because 1 / 3 - 1 is -1, which is no valid index.
    if (n != 1 && n % 3 == 1 && !envBlocks.empty()) {
        const int index = (n / 3 - 1) % static_cast<int>(envBlocks.size());
        if (engine::SceneObject* block = envBlocks[index].get()) block->transform().Translate({0, 0, kEnvBlockStep});
    }
}

// Move and rotation run side by side for the same time, so hanging the callback on the rotation
// alone is enough to signal the end of both, and it is not called twice.
void GameFlow::CameraTweenTransformation(engine::SceneObject& camera, const Vec3& position, const Quat& rotation,
                                         float seconds, std::function<void()> onComplete) {
    engine::tween::Move(camera.transform(), position, seconds);
    engine::tween::Rotate(camera.transform(), rotation, seconds).OnComplete(std::move(onComplete));
}

// The seeker faces a fixed heading of 90 degrees, while each hider draws a random one from the
// world's generator. Placing the seeker therefore uses up no random number.
void GameFlow::SetTransform(Character& character, const Vec3& position, bool isSeekeer) {
    float heading = 90.0f;
    if (!isSeekeer) {
        heading = world().random().Range(0.0f, 360.0f);
        if (heading >= 360.0f) heading = 0.0f;  // [0, 360)
    }
    character.transform().SetPositionAndRotation(position, engine::math::FromHeading(heading));
}

// Takes down the radar, the celebration, the characters, the navigation data, the level and
// running boosters, but not the counters or screens, which LoadLevel resets. The characters go
// before the navigation data that their agents walk on.
void GameFlow::ClearLevel() {
    if (radarForward) radarForward->gameObject().SetActive(false);
    if (Celebration* party = celebration.get()) party->Stop();
    if (characterManager) characterManager->Clear();
    auto& navigation = engine::nav::NavigationSystem::Of(world());
    if (navigation.IsValid(currentNavMeshDataInstance)) navigation.RemoveNavigationData(currentNavMeshDataInstance);
    if (LevelController* current = levelInstance.get()) {
        // A replay is rebuilt on the same spot, so the old level must go immediately or the two
        // would overlap. Otherwise the old level is parked as the previous one and stays visible
        // until FinishLevelChange destroys it.
        if (isReplay) {
            engine::Destroy(current->gameObject());
        } else {
            // A level still waiting for its camera move would otherwise be orphaned.
            if (LevelController* older = levelInstancePrevious.get()) engine::Destroy(older->gameObject());
            levelInstancePrevious = current;
        }
    }
    levelInstance.Reset();
    // This ends boosters already in effect. The useSpeedBoost, useInvisibility and useIgnoreWall
    // requests stay set, which lets a booster chosen on the lose screen reach the next match.
    SpeedBooster::Instance().Stop();
    Invisibility::Instance().Stop();
    IgnoreWall::Instance().Stop();
}

// Hider 0, the one the player controls in hide mode, gets the skin saved in the profile, or the
// default if none is chosen. The other hiders draw new random skins on each call.
void GameFlow::OnHiderIdChange() {
    if (!characterManager || !UserData::current) return;
    auto& hiders = *characterManager->hiders;
    for (size_t i = 0; i < hiders.size(); ++i) {
        std::string id = i == 0 ? UserData::current->currentHiderId.value_or(UserData::kDefaultHiderId)
                                : UserData::GetRandomIdHider();
        characterManager->ReplaceHider(static_cast<int>(i), characterManager->GetHiderTemplate(id));
    }
}

void GameFlow::OnSeekerIdChange() {
    if (!characterManager || !UserData::current) return;
    characterManager->ReplaceSeeker(
        characterManager->GetSeekerTemplate(UserData::current->currentSeekerId.value_or(UserData::kDefaultSeekerId)));
}

// ---------------------------------------------------------------------------------------
// Match

void GameFlow::OnGameStart() {
    if (!levelInstance || !characterManager || !characterManager->seeker) {
        engine::Log::Warn("GameFlow.OnGameStart: no level is loaded; call LoadLevel first");
        return;
    }
    // A match begun by hand cancels the automatic start that may still be waiting, which would
    // otherwise begin a second one.
    StopSequence(autoStart_);
    // 1-2.
    isPlaying = true;
    gameEnd = false;
    // CharacterStart waits for its own delay and then lets the hiders go, while the seeker is
    // started when Countdown ends. In both modes the seeker's StartGame call is left to the end of
    // the countdown.
    StartSequence(CharacterStart());
    // 3.
    if (startView) startView->Close();
    Seeker& seeker = *characterManager->seeker;
    if (playView) playView->seeker = &seeker;
    // 4.
    duration = levelInstance->duration;
    // The clock runs kClockExtra longer than the level's duration, while the play view is given
    // the plain duration.
    time = duration + kClockExtra;
    if (playView) playView->OnGameStart(mode, duration);
    // 5.
    const Quat rotation = Pitch(cameraPlayAngle);
    const Vec3 forward = ForwardOf(rotation);
    CameraFollowPlayer* follow = cameraFollow();

    // matchCoins_ adds up everything earned in this match, rewards included, whereas collectedCoin
    // holds just the coins picked up. Clearing matchReported_ allows EndMatch to report once more.
    matchCoins_ = 0;
    matchStartTime_ = world().time().time;
    matchReported_ = false;
    RunReport::Emit("match_start", {{"mode", ModeText(mode)}, {"level", level()}});

    if (mode == GameMode::Seek) {
        engine::Log::Info("minCaughtHiderCount------- : {}", minCaughtHiderCount);
        if (playView) playView->SetMinCaught(minCaughtHiderCount);
        // The follow component gets its target and offset here but is not switched on yet, because
        // the tween below is still moving the camera. In seek mode SeekCompletion enables it after
        // a second, shorter move.
        if (follow) {
            follow->target = &seeker.gameObject();
            follow->offset = -forward * cameraPlayDistance;
        }
        if (gameCamera) {
            engine::Transform& cam = gameCamera->transform();
            engine::tween::Move(cam, seeker.transform().position() - forward * cameraStartDistancceSeek, 2.0f)
                .SetEase(engine::tween::Ease::OutQuad);
            engine::tween::Rotate(cam, rotation, 2.0f);
        }
        StartSequence(Countdown());
    } else {
        if (playView) playView->SetMinCaught(CharacterManager::kHiderCount);
        auto& hiders = *characterManager->hiders;
        Hider* player = hiders.empty() ? nullptr : hiders[0].get();
        if (player && follow) {
            follow->target = &player->gameObject();
            follow->offset = -forward * cameraPlayDistance;
        }
        if (player && gameCamera) {
            engine::Transform& cam = gameCamera->transform();
            // Hide mode needs a single camera move, and following starts when it ends. The Ref
            // covers a follow component that is missing or has gone by the time the callback runs.
            engine::Ref<CameraFollowPlayer> followRef(follow);
            engine::tween::Move(cam, player->transform().position() - forward * cameraPlayDistance, 0.75f)
                .SetEase(engine::tween::Ease::OutQuad);
            engine::tween::Rotate(cam, rotation, 0.75f).OnComplete([followRef] {
                if (followRef) followRef->SetEnabled(true);
            });
        }
        StartSequence(Countdown());
        if (tutorialView) tutorialView->Open();
    }
}

engine::Sequence GameFlow::Countdown() {
    if (playView) {
        playView->OnStartCountdown();
        playView->SetCoutdownTime(3, false);
    }
    co_await engine::Wait(1.0f);
    if (playView) playView->SetCoutdownTime(2, true);
    co_await engine::Wait(2.0f);
    if (playView) playView->SetCoutdownTime(1, true);
    co_await engine::Wait(2.0f);
    if (playView) playView->SetCoutdownTime(0, true);
    co_await engine::Wait(0.4f);
    if (playView) playView->OnFinishCountdown();
    if (mode == GameMode::Seek) SeekCompletion();
    else HideCompletion();
}

// Sets the clock running and releases the computer-driven seeker after the hiders' head start. The
// clock flag is set before the seeker test, so time runs even if there is no seeker. The radar is
// attached to the seeker in both modes.
void GameFlow::HideCompletion() {
    isCountdownPlayingTime = true;
    Seeker* seeker = characterManager ? characterManager->seeker.get() : nullptr;
    if (!seeker) return;
    seeker->StartGame();
    if (radarForward) {
        radarForward->SetTarget(seeker->transform());
        radarForward->gameObject().SetActive(true);
    }
}

// Releases the player's seeker and hides the hiders from view; OnHiderGetCaught shows a hider
// again and OnHiderGetReleased hides it.
void GameFlow::SeekCompletion() {
    isCountdownPlayingTime = true;
    Seeker* seeker = characterManager ? characterManager->seeker.get() : nullptr;
    if (!seeker) return;
    seeker->StartGame();
    for (auto& h : *characterManager->hiders)
        if (h) h->SetVisibleToSeeker(false);
    if (gameCamera) {
        CameraFollowPlayer* follow = cameraFollow();
        // The move ends at the follow component's own offset, so that following can take over from
        // there. Without the component the same offset is worked out from the play angle and
        // distance.
        const Vec3 offset = follow ? follow->offset : -ForwardOf(Pitch(cameraPlayAngle)) * cameraPlayDistance;
        engine::Ref<CameraFollowPlayer> followRef(follow);
        engine::tween::Move(gameCamera->transform(), seeker->transform().position() + offset, 0.75f).OnComplete([followRef] {
            if (followRef) followRef->SetEnabled(true);
        });
    }
    if (radarForward) {
        radarForward->SetTarget(seeker->transform());
        radarForward->gameObject().SetActive(true);
    }
    // Each booster request is cleared as it is used, so it counts for one match. In seek mode this
    // happens here, when the seeker may move, and not in CharacterStart.
    if (useIgnoreWall) {
        useIgnoreWall = false;
        IgnoreWall::Instance().ApplyToTarget(*seeker);
    }
    if (useSpeedBoost) {
        useSpeedBoost = false;
        // CharacterStart adds this controller, so it must have run before the 5.4 second countdown
        // ends. With a longer delay the request would be used up without any boost.
        if (auto* controller = seeker->gameObject().GetComponent<SeekerPlayerControler>())
            SpeedBooster::Instance().SetTarget(*controller);
    }
    // In seek mode the tutorial waits until the player can move; in hide mode OnGameStart opens it
    // straight away.
    if (tutorialView) tutorialView->Open();
}

// Turns the placed characters into players and computer opponents. The character pointers are read
// after the wait, not before, because a skin change in the meantime can replace the characters.
engine::Sequence GameFlow::CharacterStart() {
    co_await engine::Wait(kCharacterStartDelay);
    if (!characterManager) co_return;
    Seeker* seeker = characterManager->seeker.get();
    auto& hiders = *characterManager->hiders;
    engine::ui::Joystick* joystick = playView ? playView->joystick.get() : nullptr;
    // Every hider reports to the match driver, whoever controls it, since the counters and the end
    // of the match depend on all of them.
    auto attach = [this](Hider& hider) {
        hider.OnGetCaught.Attach(*this, [this](Hider& h) { OnHiderGetCaught(h); });
        hider.OnGetReleased.Attach(*this, [this](Hider& subject, Hider& h) { OnHiderGetReleased(subject, h); });
    };

    if (mode == GameMode::Seek) {
        for (auto& ref : hiders) {
            Hider* hider = ref.get();
            if (!hider) continue;
            attach(*hider);
            auto& agent = hider->gameObject().AddComponent<engine::nav::NavAgent>();
            hider->gameObject().AddComponent<HiderAIController>().Setup(*hider, agent);
            hider->canRescueOthers = false;
            hider->StartGame();
            hider->SetLayerAsAI();
        }
        // The seeker gets its controls here but is not started; SeekCompletion does that when the
        // countdown is over.
        if (seeker) {
            auto& mover = seeker->gameObject().AddComponent<engine::physics::CapsuleMover>();
            auto& controller = seeker->gameObject().AddComponent<SeekerPlayerControler>();
            controller.joystick = joystick;
            controller.Setup(*seeker, mover);
            seeker->isPlayer = true;
            seeker->SetLayerAsPlayer();
        }
        co_return;
    }

    // The computer-driven seeker is prepared but stands still until HideCompletion starts it.
    if (seeker) {
        auto& agent = seeker->gameObject().AddComponent<engine::nav::NavAgent>();
        seeker->gameObject().AddComponent<SeekerAIController>().Setup(*seeker, agent);
        seeker->SetLayerAsAI();
    }
    for (size_t i = 0; i < hiders.size(); ++i) {
        Hider* hider = hiders[i].get();
        if (!hider) continue;
        attach(*hider);
        if (i > 0) {
            auto& agent = hider->gameObject().AddComponent<engine::nav::NavAgent>();
            hider->gameObject().AddComponent<HiderAIController>().Setup(*hider, agent);
            hider->SetLayerAsAI();
        } else {
            // Hider 0 is the player's. Its controller has to be set up before the booster requests
            // are handled, because the speed boost takes the controller as its target while the
            // other two take the hider.
            auto& mover = hider->gameObject().AddComponent<engine::physics::CapsuleMover>();
            auto& controller = hider->gameObject().AddComponent<HiderPlayerController>();
            controller.joystick = joystick;
            controller.SetUp(*hider, mover);
            hider->isPlayer = true;
            hider->SetLayerAsPlayer();
            if (useSpeedBoost) {
                useSpeedBoost = false;
                SpeedBooster::Instance().SetTarget(controller);
            }
            if (useIgnoreWall) {
                useIgnoreWall = false;
                IgnoreWall::Instance().ApplyToTarget(*hider);
            }
            if (useInvisibility) {
                useInvisibility = false;
                Invisibility::Instance().ApplyToTarget(*hider);
            }
            // The outline is appended to the materials of the first listed object, so the body's
            // own materials stay in place.
            if (!hider->seekerInvisibleObjects.empty() && materialOutlineHider) {
                if (engine::SceneObject* body = hider->seekerInvisibleObjects[0].get())
                    if (auto* renderer = body->GetComponent<engine::render::MeshRenderer>())
                        renderer->sharedMaterials.push_back(materialOutlineHider);
            }
        }
        hider->canRescueOthers = true;
        hider->StartGame();
    }
}

// Advances the match clock, but only while a match is on, undecided and past its countdown. A
// decided match keeps isPlaying set until a result screen is answered, which is why gameEnd is
// tested as well.
void GameFlow::Update() {
    // The match clock.
    if (isPlaying && !gameEnd && isCountdownPlayingTime) {
        time -= world().time().deltaTime;
        // isPlaying is cleared before OnTimeOut so that the end of time is handled once. The
        // display is set to exactly 0, because the clock itself has already gone below it.
        if (time < 0.0f) {
            isPlaying = false;
            if (playView) playView->SetTime(0.0f);
            OnTimeOut();
        } else if (playView) {
            playView->SetTime(time);
        }
    }
    // Development key: hider 0 takes one of the first five hider skins.
    if (developerKeys && engine::input::Input::Of(world()).GetKeyDown(engine::input::Key::Space) && characterManager &&
        !characterManager->hiders->empty() && !characterManager->hiderTemplates.empty()) {
        // The limit keeps the pick inside a template list shorter than five. The new skin goes to
        // the character alone and is not written to the profile.
        const int choices = std::min<int>(5, static_cast<int>(characterManager->hiderTemplates.size()));
        const int pick = world().random().Range(0, choices);
        characterManager->ReplaceHider(0, &characterManager->hiderTemplates[pick]);
    }
}

void GameFlow::ShowBalance() {
    if (startView && UserData::current) startView->SetCoint_EffectScale(UserData::current->coin);
}

// Picked-up coins, catches and rescues are all paid through here, which keeps the profile, the
// match total, the start screen and the report in step. A coin worth 5 and two catches at 10 make
// a match total of 25. A missing profile is loaded first, as the balance lives there.
void GameFlow::CreditCoins(int value) {
    if (!UserData::current) UserData::Load(false);
    UserData::current->AddCoins(value);
    matchCoins_ += value;
    ShowBalance();
    RunReport::Emit("coins", {{"value", value}, {"balance", UserData::current->coin}});
}

void GameFlow::OnCoinCollected(Character& character, int coinValue) {
    // Characters are compared by identity, so a coin taken by a computer-driven character earns
    // nothing.
    if (&character != playerCharacter()) return;
    collectedCoin += coinValue;
    CreditCoins(coinValue);
}

void GameFlow::OnHiderGetCaught(Hider& hider) {
    RunReport::Emit("caught", {{"hider", IndexOf(hider)}});
    if (mode == GameMode::Seek) {
        hider.SetVisibleToSeeker(true);
        CreditCoins(rewardPerCatch);
    }
    // The count goes up before the match can end below, so that EndMatch includes this catch. The
    // player's own catch is tested first: it loses the match at once, however many hiders are
    // still free.
    caughtHiderCount += 1;
    if (playView) playView->SetCount(caughtHiderCount, true);
    if (hider.isPlayer) OnHiderPlayerCaught();
    else if (caughtHiderCount == CharacterManager::kHiderCount) OnAllHidersCaught();
}

void GameFlow::OnHiderGetReleased(Hider& subject, Hider& hider) {
    RunReport::Emit("released", {{"hider", IndexOf(hider)}, {"rescuer", IndexOf(subject)}});
    if (mode == GameMode::Seek) hider.SetVisibleToSeeker(false);
    if (playView) playView->SetCount(caughtHiderCount, false);
    caughtHiderCount -= 1;
    // Only a rescue made by the player is counted and paid; one hider freeing another just lowers
    // the number caught.
    if (subject.isPlayer) {
        rescuedHiderCount += 1;
        CreditCoins(rewardPerRescue);
    }
}

// Sends the closing analytics events. It runs before OnNext or OnSkip advances the profile, so
// level() is still the level just played.
void GameFlow::DayZeroAndFinish(const char* result) {
    if (UserData::current && UserData::current->dayActive == 1)
        AppEventTracker::PushEvent_LevelDay0_Start(level(), result, ModeText(mode));
    AppEventTracker::PushEvent_Level(level(), false, isReplay);
}

void GameFlow::EndMatch(bool won) {
    // One report per match, however many paths lead here; OnGameStart opens the latch again.
    if (matchReported_) return;
    matchReported_ = true;
    MatchResult r;
    r.mode = mode;
    r.level = level();
    r.won = won;
    r.caught = caughtHiderCount;
    r.rescued = rescuedHiderCount;
    r.coins = matchCoins_;
    // The time is measured from OnGameStart, so it includes the countdown. The report rounds it to
    // hundredths, 12.346 becoming 12.35, while listeners receive the unrounded value.
    r.seconds = world().time().time - matchStartTime_;
    RunReport::Emit("match_end", {{"mode", ModeText(r.mode)},
                                  {"level", r.level},
                                  {"result", won ? "win" : "lose"},
                                  {"caught", r.caught},
                                  {"rescued", r.rescued},
                                  {"coins", r.coins},
                                  {"seconds", std::round(r.seconds * 100.0) / 100.0}});
    OnMatchEnd.Invoke(r);
}

// The player's hider was caught in hide mode, which loses the match at once. The other characters
// are not stopped, so the chase goes on behind the lose screen, but the player can no longer be
// freed.
void GameFlow::OnHiderPlayerCaught() {
    if (gameEnd) return;
    gameEnd = true;
    for (auto& h : *characterManager->hiders)
        if (h && h->isPlayer) h->canBeRescued = false;
    if (playView) playView->OnGameEnd();
    if (audioSourceLose) audioSourceLose->Play();
    // On level 1 the next option appears once the level has been replayed: false at the first
    // loss, true from the first replay on. Other levels do not offer it.
    const bool canNext = loseThisLevelTimeCount > 0 && level() == 1;
    if (loseView) {
        loseView->SetMode(GameMode::Hide, canNext);
        loseView->Open();
    }
    DayZeroAndFinish("lose");
    EndMatch(false);
}

void GameFlow::OnAllHidersCaught() {
    // This stands before the gameEnd test on purpose. In hide mode the player's catch has already
    // ended the match, yet the seeker goes on, and it still has to stop and show its win when the
    // last hider is caught.
    if (Seeker* seeker = characterManager->seeker.get()) {
        seeker->StopGame();
        seeker->ToWinState();
    }
    if (gameEnd) return;
    gameEnd = true;
    for (auto& h : *characterManager->hiders)
        if (h) h->StopGame();
    PlayerWon();
    DayZeroAndFinish("win");
    EndMatch(true);
}

void GameFlow::PlayerWon() {
    if (playView) playView->OnGameEnd();
    Celebrate();
}

// Starts the sound and the party at once and leaves the win screen to a sequence. The match is
// therefore reported before that screen opens.
void GameFlow::Celebrate() {
    if (audioSourceWin) audioSourceWin->Play();
    if (Celebration* party = celebration.get())
        if (Character* player = playerCharacter()) party->Play(player->gameObject(), cameraFollow(), gameCamera.get(), matchCoins_);
    StartSequence(OpenWinViewDelay(kWinViewDelay));
}

// Running out of time has three outcomes: in seek mode the player wins with enough catches and
// loses with fewer, and in hide mode the player wins by not having been caught.
void GameFlow::OnTimeOut() {
    if (gameEnd) return;
    gameEnd = true;
    Seeker* seeker = characterManager->seeker.get();
    auto& hiders = *characterManager->hiders;
    bool won = true;
    // The minimum itself is enough: with 3 required, 3 catches win and 2 lose.
    if (mode == GameMode::Seek && caughtHiderCount >= minCaughtHiderCount) {
        if (seeker) {
            seeker->StopGame();
            seeker->ToWinState();
        }
        for (auto& h : hiders) {
            if (!h) continue;
            if (h->state != Hider::State::Caught) h->ToIdleState();
            h->StopGame();
        }
        PlayerWon();
    } else {
        if (mode == GameMode::Seek) {
            won = false;
            if (audioSourceLose) audioSourceLose->Play();
            if (loseView) {
                loseView->SetMode(GameMode::Seek, loseThisLevelTimeCount > 0 && level() == 1);
                loseView->Open();
            }
        } else {
            Celebrate();
        }
        // Shared by a lost seek match and a won hide match, since the seeker has failed in both:
        // free hiders show their win and the seeker its defeat. Hiders already caught keep their
        // state.
        for (auto& h : hiders) {
            if (!h) continue;
            h->StopGame();
            if (h->state != Hider::State::Caught) h->ToWinState();
        }
        if (playView) playView->OnGameEnd();
        if (seeker) {
            seeker->StopGame();
            seeker->ToLoseState();
        }
    }
    DayZeroAndFinish(won ? "win" : "lose");
    EndMatch(won);
}

// Holds the blocker up while the celebration plays, then opens the win screen. The totals are for
// display, as the coins were credited when they were earned: 12 collected and 3 catches at 10 show
// 42. Counters are read after the delay, so a reload during it would change them.
engine::Sequence GameFlow::OpenWinViewDelay(float delay) {
    if (blocker) blocker->SetActive(true);
    co_await engine::Wait(delay);
    if (blocker) blocker->SetActive(false);
    if (winView) {
        if (mode == GameMode::Seek)
            winView->SetRewardSeekMode(caughtHiderCount, rewardPerCatch, collectedCoin,
                                       collectedCoin + caughtHiderCount * rewardPerCatch);
        else
            winView->SetRewardHideMode(rescuedHiderCount, rewardPerRescue, collectedCoin,
                                       collectedCoin + rescuedHiderCount * rewardPerRescue);
        winView->Open();
    }
}

// Stops the clock and camera following once a result is answered. Following must be off before
// LoadLevel, whose camera move would otherwise compete with it. gameEnd is left alone; LoadLevel
// resets it.
void GameFlow::OnGameEnd() {
    isPlaying = false;
    if (CameraFollowPlayer* follow = cameraFollow()) follow->SetEnabled(false);
}

// ---------------------------------------------------------------------------------------
// Outcomes

void GameFlow::CloseResultScreens() {
    if (winView && winView->isOpen()) winView->Close();
    if (loseView && loseView->isOpen()) loseView->Close();
    if (replayView && replayView->isOpen()) replayView->Close();
}

// Breaks off a match at whatever point it has reached, closing its display and result screens. The
// level and the characters stay, so the caller still has to clear and load.
void GameFlow::LeaveMatch() {
    // A countdown, character start or delayed win screen left running would act on the next level.
    // Stopping them also means that the blocker must be hidden by hand below, because
    // OpenWinViewDelay no longer gets to do it.
    StopAllSequences();
    autoStart_ = {};
    if (gameCamera) engine::tween::KillTweensOf(gameCamera->gameObject());
    if (blocker) blocker->SetActive(false);
    if (playView) playView->OnGameEnd();
    if (tutorialView && tutorialView->isOpen()) tutorialView->Close();
    CloseResultScreens();
}

void GameFlow::OnPlayModeHide() {
    // The mode is set first because OnGameStart and the sequences it launches branch on it.
    mode = GameMode::Hide;
    OnGameStart();
}

void GameFlow::OnPlayModeSeek() {
    mode = GameMode::Seek;
    OnGameStart();
}

void GameFlow::OnPlayWithBooster(int type) {
    engine::Ref<GameFlow> self(this);
    AdManager::Instance().ShowRewardedAd(
        [self, type] {
            if (!self) return;
            // The reward lands a moment after the ad closes; a match started meanwhile (the
            // player pressed Hide or Seek) must not be started a second time.
            if (!self->isPlaying) {
                // 0 asks for speed, 1 for invisibility and 2 for walking through walls; any other
                // number starts the match without a booster. The request waits in its flag until
                // CharacterStart has set up the player.
                if (type == 0) self->useSpeedBoost = true;
                else if (type == 1) self->useInvisibility = true;
                else if (type == 2) self->useIgnoreWall = true;
                self->mode = GameMode::Hide;
                self->OnGameStart();
            }
            AppEventTracker::PushEvent_Rewarded_Ads("start_booster", true);
        },
        [] {
            AppEventTracker::PushEvent_Rewarded_Ads("start_booster", false);
            ToastMessage::Show("Rewarded video is not ready");
        });
}

void GameFlow::OnReplay() {
    CloseResultScreens();
    OnGameEnd();
    engine::Ref<GameFlow> self(this);
    // Handed to the ad as its follow-up, so the reload may happen well after this function
    // returns. isReplay is set first: ClearLevel then destroys the level at once and LoadLevel
    // reuses its place.
    auto reload = [self] {
        if (!self) return;
        self->isReplay = true;
        self->ClearLevel();
        self->LoadLevel();
    };
    // Below the configured level no ad is shown and the replay starts immediately.
    if (level() < RemoteConfigControl::interstitialAds_MinLevel) {
        reload();
        return;
    }
    const int n = level();
    AdManager::Instance().ShowInterstitialAd(reload, [n] { AppEventTracker::PushEvent_Force_Ads("replay", n, true); },
                                             [n] { AppEventTracker::PushEvent_Force_Ads("replay", n, false); });
}

void GameFlow::OnNext() {
    CloseResultScreens();
    OnGameEnd();
    if (!UserData::current) UserData::Load(false);
    UserData::current->AdvanceLevel();
    // The profile has already moved on, so the level just finished is one less: after level 5,
    // level() is 6 and played is 5. The ad limit and the attribution event go by the finished
    // level, the rating prompt by the new one.
    const int played = level() - 1;
    engine::Ref<GameFlow> self(this);
    auto next = [self] {
        if (!self) return;
        self->isReplay = false;
        self->ClearLevel();
        self->LoadLevel();
        AppEventTracker::SetUserPropertyLevel(self->level());
    };
    // One of three ways leads on: a rating prompt, a direct load while the finished level is below
    // the ad limit, or an ad. With the prompt or the ad, the next level loads when their callback
    // runs.
    if (IsLevelRate() && rateView) {
        rateView->Open();
        rateView->CloseAction = next;
    } else if (played < RemoteConfigControl::interstitialAds_MinLevel) {
        isReplay = false;
        ClearLevel();
        LoadLevel();
    } else {
        const int n = level();
        AdManager::Instance().ShowInterstitialAd(next, [n] { AppEventTracker::PushEvent_Force_Ads("next", n, true); },
                                                 [n] { AppEventTracker::PushEvent_Force_Ads("next", n, false); });
    }
    // Sent right away, without waiting for the rating prompt or the ad.
    SetAttributionEvent(played);
}

// Moves on as OnNext does but with no ad or rating prompt. The skipped level counts as passed, for
// the profile as well as for the attribution milestones.
void GameFlow::OnSkip() {
    CloseResultScreens();
    OnGameEnd();
    if (!UserData::current) UserData::Load(false);
    UserData::current->AdvanceLevel();
    isReplay = false;
    ClearLevel();
    LoadLevel();
    AppEventTracker::SetUserPropertyLevel(level());
    SetAttributionEvent(level() - 1);
}

void GameFlow::OnReplayLevelWithBooster() {
    CloseResultScreens();
    OnGameEnd();
    ClearLevel();
    LoadLevel();
    StopSequence(autoStart_);  // the delayed start below begins this match
    StartSequence(GameStart());
}

// Gives the reloaded level a second on screen before the match. The mode is left as it was, so the
// player keeps the same side.
engine::Sequence GameFlow::GameStart() {
    co_await engine::Wait(1.0f);
    OnGameStart();
}

// Starts a match without input once the camera has reached the level and the extra delay has
// passed. The initial frame's wait lets the load that launched it finish first.
engine::Sequence GameFlow::AutoStart() {
    co_await engine::NextFrame();
    co_await engine::WaitUntil([this] { return !levelChanging_; });
    co_await engine::Wait(autoStartDelay);
    // The handle is dropped before the match starts because OnGameStart stops autoStart_, which
    // would otherwise be this very sequence while it is still running.
    autoStart_ = {};
    if (!autoStartMode || isPlaying || gameEnd) co_return;
    if (*autoStartMode == GameMode::Seek) OnPlayModeSeek();
    else OnPlayModeHide();
}

// Tells whether the current level is one of the configured ones for the rating prompt; a profile
// that has already rated is not asked again.
bool GameFlow::IsLevelRate() const {
    if (UserData::current && UserData::current->rated) return false;
    const auto& levels = RemoteConfigControl::rateLevels;
    return std::find(levels.begin(), levels.end(), level()) != levels.end();
}

// A token given on this component wins over the application settings, where level 7 would be
// looked up as attributionTokenLevel7.
std::string GameFlow::AttributionToken(int levelNumber) const {
    if (auto it = attributionTokens.find(levelNumber); it != attributionTokens.end()) return it->second;
    return engine::platform::Application::Of(world()).settings().GetString("attributionTokenLevel" +
                                                                            std::to_string(levelNumber));
}

// Levels outside the milestone list are ignored silently. A milestone without a token is logged,
// and neither the tracker nor the listeners hear of it.
void GameFlow::SetAttributionEvent(int levelNumber) {
    if (std::find(std::begin(kAttributionMilestones), std::end(kAttributionMilestones), levelNumber) ==
        std::end(kAttributionMilestones))
        return;
    const std::string token = AttributionToken(levelNumber);
    if (token.empty()) {
        engine::Log::Warn("GameFlow.SetAttributionEvent: no token for level {}; set attributionTokenLevel{} in "
                          "settings.json",
                          levelNumber, levelNumber);
        return;
    }
    AppEventTracker::PushAttributionEvent(token);
    OnAttributionSent.Invoke(levelNumber, token);
}
