// GameFlow's level lifecycle: placing the template of the saved level, its navigation data,
// the characters on their places, framing the start screen (a camera move with the colour
// fade between levels), moving the environment blocks on, and clearing a level.
#include "game/GameFlow.h"

#include "boosters/Boosters.h"
#include "characters/CharacterManager.h"
#include "level/CharacterPoints.h"
#include "characters/Hider.h"
#include "level/LevelController.h"
#include "characters/Seeker.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tween.h"
#include "game/CameraPitch.h"
#include "game/Celebration.h"
#include "profile/UserData.h"
#include "services/Tracker.h"
#include "sight/RadarVisualizer.h"
#include "ui/PlayView.h"
#include "ui/StartView.h"

using engine::Quat;
using engine::Vec3;
using engine::Vec4;

// Builds the saved level and returns the match to its start screen. ClearLevel must have run
// before a later load, because levelInstance and the navigation handle are overwritten here
// without releasing what they held. The caller sets isReplay beforehand; this method only reads
// it.
void GameFlow::LoadLevel() {
    if (levelTemplates.empty()) {
        engine::Log::Error("GameFlow.LoadLevel: levelTemplates is empty; give the scene at least one level template");
        return;
    }
    if (!characterManager) characterManager = &CharacterManager::Instance();

    // Where it goes: a new placement 40 units further on; the first level and replays stay.
    if (!isReplay && !isFirstLoaded) {
        // The first level stays at the starting Z, the next new one goes 40 further, the one after
        // that 80. isFirstLoaded is still true during the first load because FrameStartScreen
        // clears it only near the end.
        levelPosition.z += kLevelSpacing;
        loadNewMapTimeCount += 1;
    }
    // Which level: the template of the saved level number.
    const int count = static_cast<int>(levelTemplates.size());
    // level() is at least 1, so the index is never negative. With 5 templates, level 5 uses entry
    // 4 and level 6 wraps to entry 0.
    levelTemplateIndex_ = (level() - 1) % count;
    const GameLevelTemplate& entry = levelTemplates[levelTemplateIndex_];
    // Its height: the offsets of every load add up, replays included.
    levelPosition.y += entry.offsetY;
    // Build the level; its root must carry the LevelController.
    engine::SceneObject& root = entry.levelTemplate.Instantiate(world(), levelPosition, engine::math::kIdentity);
    LevelController* controller = root.GetComponent<LevelController>();
    if (!controller) {
        engine::Log::Error("GameFlow.LoadLevel: template '{}' has no LevelController at its root; fix the level template",
                           entry.levelTemplate.name());
        // Removes the object just built, so a rejected template leaves nothing in the scene. The
        // match state and the screens have not been touched yet.
        engine::Destroy(root);
        return;
    }
    // Must be set before FrameStartScreen, which reads the level's materials through it without a
    // null check.
    levelInstance = controller;
    // Count the loads in a row that replay this level (after a loss on level 1 the lose
    // screen then offers Next).
    loseThisLevelTimeCount = isReplay ? loseThisLevelTimeCount + 1 : 0;
    // Navigation data at the level's place.
    auto& navigation = engine::nav::NavigationSystem::Of(world());
    if (controller->navMeshData) {
        // Uses the same position as the level object so that the walkable area lines up with the
        // geometry. The handle is kept for ClearLevel to remove.
        currentNavMeshDataInstance = navigation.AddNavigationData(*controller->navMeshData, levelPosition, engine::math::kIdentity);
    } else {
        currentNavMeshDataInstance = {};
        engine::Log::Warn("GameFlow.LoadLevel: level '{}' has no navigation data; computer-driven characters cannot walk",
                          entry.levelTemplate.name());
    }
    // Reset the match state to the level's rules.
    minCaughtHiderCount = static_cast<int>(controller->minHiderSeekCount);
    isPlaying = false;
    isCountdownPlayingTime = false;
    gameEnd = false;
    caughtHiderCount = 0;
    rescuedHiderCount = 0;
    collectedCoin = 0;
    duration = controller->duration;
    // A level of 60 seconds starts its clock at 60.25, while duration itself keeps the plain 60.
    time = duration + kClockExtra;
    // Screens: the match display's count cleared, the start screen with level and coins.
    if (playView) playView->SetCount(0, true);
    if (startView) {
        startView->Open();
        startView->SetLevel(level());
        startView->SetCoin(UserData::current ? UserData::current->coin : 0);
    }
    // Spawn the roster.
    characterManager->Spawn();
    // Start animations, and each character on its place.
    CharacterPoints* points = controller->characterPoints.get();
    const std::string startAnimation = points ? points->startAnimation : std::string("Idle");
    // Index -1 asks for the seeker's place; hiders use their own index from 0. A level without
    // points puts everyone at its origin.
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
        // An empty slot is skipped but still uses up its index, so the other hiders keep their own
        // points.
        if (!hider) continue;
        if (hider->animator) {
            hider->animator->Play(startAnimation);
            hider->animator->Play("idle", 0, 0.0f);
        }
        SetTransform(*hider, points ? points->GetPosition(static_cast<int>(i)) : levelPosition, false);
    }
    // Frame the start screen.
    FrameStartScreen(spawn);
    // Analytics of the level start.
    AppEventTracker::PushEvent_Level(level(), true, isReplay);
    if (UserData::current && UserData::current->dayActive == 1)
        AppEventTracker::PushEvent_LevelDay0_Start(level(), "start", GameModeText(mode));

    OnLevelLoaded.Invoke({level(), levelTemplateIndex_, levelPosition});
    if (autoStartMode) {
        // A wait left over from an earlier load is stopped first, so two of them cannot both try
        // to start a match.
        StopSequence(autoStart_);
        autoStart_ = StartSequence(AutoStart());
    }
}

void GameFlow::FrameStartScreen(const Vec3& spawn) {
    const Quat rotation = CameraPitch(cameraStartAngle);
    // Backs away from the spawn point along the view direction, which keeps that point in the
    // centre of the view. At 45 degrees and 30 units the camera sits about 21.2 units up and 21.2
    // back.
    const Vec3 position = spawn - CameraForward(rotation) * cameraStartDistance;
    // Without a wall material the target is the current background, so the fade leaves that colour
    // unchanged.
    const Vec4 wall = levelInstance->materialWall ? levelInstance->materialWall->color() : BackgroundColor();
    auto& settings = engine::render::RenderSystem::Of(world()).settings;
    const Vec4 floor = levelInstance->materialFloor ? levelInstance->materialFloor->color() : settings.fogColor;

    if (isFirstLoaded) {
        isFirstLoaded = false;
        if (gameCamera) gameCamera->transform().SetPositionAndRotation(position, rotation);
        ApplyColors(wall, floor);
        return;
    }
    // Both starting colours are copied before the fade begins. ApplyColors overwrites the live
    // values on each update, so reading them again there would blend from an already blended
    // colour.
    const Vec4 backgroundFrom = BackgroundColor();
    const Vec4 fogFrom = settings.fogColor;
    engine::Ref<GameFlow> self(this);
    // Shared ownership keeps the value alive for the tween's callbacks after this method has
    // returned.
    auto factor = std::make_shared<float>(0.0f);
    engine::tween::To([factor] { return *factor; }, [factor](float f) { *factor = f; }, 1.0f, kLevelChangeSeconds)
        .SetTarget(*this)
        .OnUpdate([self, factor, backgroundFrom, fogFrom, wall, floor] {
            if (!self) return;
            const float f = *factor;
            // Linear blend: a channel going from 0.2 to 0.8 is 0.5 at f = 0.5.
            self->ApplyColors(backgroundFrom + (wall - backgroundFrom) * f, fogFrom + (floor - fogFrom) * f);
        });
    // With no camera there is no move to wait for, so the old level goes at once while the colours
    // still fade.
    if (!gameCamera) {
        FinishLevelChange();
        return;
    }
    levelChanging_ = true;
    CameraTweenTransformation(gameCamera->gameObject(), position, rotation, kLevelChangeSeconds, [self] {
        if (self) self->FinishLevelChange();
    });
}

engine::Vec4 GameFlow::BackgroundColor() const {
    if (materialBackground) return materialBackground->color();
    return engine::render::RenderSystem::Of(world()).settings.backgroundColor;
}

// Keeps the material and the scene setting on the same background colour, so BackgroundColor can
// read either one.
void GameFlow::ApplyColors(const Vec4& background, const Vec4& fog) {
    if (materialBackground) materialBackground->SetColor(background);
    auto& settings = engine::render::RenderSystem::Of(world()).settings;
    settings.backgroundColor = background;
    settings.fogColor = fog;
}

// Ends a level change. The previous level is kept until now so that it stays in view while the
// camera travels.
void GameFlow::FinishLevelChange() {
    levelChanging_ = false;
    if (LevelController* previous = levelInstancePrevious.get()) engine::Destroy(previous->gameObject());
    levelInstancePrevious.Reset();
    const int n = loadNewMapTimeCount;
    // True for counts 4, 7, 10 and so on; 1 is excluded because the index below would be -1.
    if (n != 1 && n % 3 == 1 && !envBlocks.empty()) {
        // Takes the blocks in turn: with 3 blocks, counts 4, 7 and 10 give 0, 1 and 2, and 13
        // returns to 0.
        const int index = (n / 3 - 1) % static_cast<int>(envBlocks.size());
        if (engine::SceneObject* block = envBlocks[index].get()) block->transform().Translate({0, 0, kEnvBlockStep});
    }
}

void GameFlow::CameraTweenTransformation(engine::SceneObject& camera, const Vec3& position, const Quat& rotation,
                                         float seconds, std::function<void()> onComplete) {
    engine::tween::Move(camera.transform(), position, seconds);
    // The callback hangs on one of the two equally long tweens, so it runs once per move rather
    // than twice.
    engine::tween::Rotate(camera.transform(), rotation, seconds).OnComplete(std::move(onComplete));
}

void GameFlow::SetTransform(Character& character, const Vec3& position, bool isSeekeer) {
    float heading = 90.0f;
    if (!isSeekeer) {
        heading = world().random().Range(0.0f, 360.0f);
        if (heading >= 360.0f) heading = 0.0f;  // [0, 360)
    }
    character.transform().SetPositionAndRotation(position, engine::math::FromHeading(heading));
}

// Reads isReplay to decide the old level's fate, so the flag must be set before this call as well
// as before LoadLevel.
void GameFlow::ClearLevel() {
    if (radarForward) radarForward->gameObject().SetActive(false);
    if (Celebration* party = celebration.get()) party->Stop();
    if (characterManager) characterManager->Clear();
    auto& navigation = engine::nav::NavigationSystem::Of(world());
    // The check covers a level that had no navigation data and a second call after the data is
    // already gone.
    if (navigation.IsValid(currentNavMeshDataInstance)) navigation.RemoveNavigationData(currentNavMeshDataInstance);
    if (LevelController* current = levelInstance.get()) {
        if (isReplay) {
            // A replay is rebuilt at the same X and Z, so the old copy cannot stay for the camera
            // move without overlapping the new one.
            engine::Destroy(current->gameObject());
        } else {
            // A level still waiting for its camera move would otherwise be orphaned.
            if (LevelController* older = levelInstancePrevious.get()) engine::Destroy(older->gameObject());
            // Hands the level over to FinishLevelChange, which destroys it when the camera
            // arrives.
            levelInstancePrevious = current;
        }
    }
    levelInstance.Reset();
    // The boosters are shared instances outside the level object, so each is stopped explicitly.
    SpeedBooster::Instance().Stop();
    Invisibility::Instance().Stop();
    IgnoreWall::Instance().Stop();
}
