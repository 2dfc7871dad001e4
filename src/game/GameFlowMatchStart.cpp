// GameFlow's match start: the camera's move to the player, the countdown, the character
// start (AI and player drivers, the boosters owed), the sight cone, and the delayed starts
// (the booster replay's and the run's automatic start).
#include "game/GameFlow.h"

#include "boosters/Boosters.h"
#include "characters/CameraFollowPlayer.h"
#include "characters/CharacterManager.h"
#include "characters/Hider.h"
#include "level/LevelController.h"
#include "characters/Seeker.h"
#include "control/HiderAIController.h"
#include "control/HiderPlayerController.h"
#include "control/SeekerAIController.h"
#include "control/SeekerPlayerControler.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/CameraPitch.h"
#include "sight/RadarVisualizer.h"
#include "ui/PlayView.h"
#include "ui/StartView.h"
#include "ui/TutorialView.h"

using engine::Quat;
using engine::Vec3;

// Starts the loaded level in whatever mode is already set, so callers choose the mode first. It
// resets the match's bookkeeping, then leaves two sequences running side by side: CharacterStart
// gives the characters their drivers, and Countdown ends in SeekCompletion or HideCompletion,
// which set the seeker going.
void GameFlow::OnGameStart() {
    // The check comes before any state changes, so a refused start leaves isPlaying and a pending
    // automatic start as they were.
    if (!levelInstance || !characterManager || !characterManager->seeker) {
        engine::Log::Warn("GameFlow.OnGameStart: no level is loaded; call LoadLevel first");
        return;
    }
    // Any start cancels the pending automatic one. AutoStart empties autoStart_ before it gets
    // here, so this does not stop the sequence that is making the call.
    StopSequence(autoStart_);
    // The match runs; the characters start a moment later.
    isPlaying = true;
    gameEnd = false;
    StartSequence(CharacterStart());
    // The start screen gives way to the match display (its seeker pointer and hearing mark
    // track this seeker).
    if (startView) startView->Close();
    Seeker& seeker = *characterManager->seeker;
    if (playView) playView->seeker = &seeker;
    // The match clock gets the level's length.
    duration = levelInstance->duration;
    // The clock begins kClockExtra above the level's length, while the display below is given the
    // plain length.
    time = duration + kClockExtra;
    if (playView) playView->OnGameStart(mode, duration);
    // The play camera's pitch, and the follow component that takes over after its move.
    const Quat rotation = CameraPitch(cameraPlayAngle);
    const Vec3 forward = CameraForward(rotation);
    CameraFollowPlayer* follow = cameraFollow();

    // These three belong to one match: EndMatch reports the coins and the elapsed time, and raises
    // its event only while matchEndRaised_ is false. They are reset before OnMatchStart so that
    // its listeners already see the new match.
    matchCoins_ = 0;
    matchStartTime_ = world().time().time;
    matchEndRaised_ = false;
    OnMatchStart.Invoke(mode, level());

    if (mode == GameMode::Seek) {
        engine::Log::Info("minCaughtHiderCount------- : {}", minCaughtHiderCount);
        if (playView) playView->SetMinCaught(minCaughtHiderCount);
        if (follow) {
            follow->target = &seeker.gameObject();
            // Stepping back from the target against the view direction keeps the target in the
            // middle of the picture at the play distance.
            follow->offset = -forward * cameraPlayDistance;
        }
        if (gameCamera) {
            engine::Transform& cam = gameCamera->transform();
            // In Seek the camera first settles at the start distance for two seconds.
            // SeekCompletion makes the second move, to the play distance, and only then enables
            // the follow component, which would otherwise compete with the tween for the camera's
            // position.
            engine::tween::Move(cam, seeker.transform().position() - forward * cameraStartDistancceSeek, 2.0f)
                .SetEase(engine::tween::Ease::OutQuad);
            engine::tween::Rotate(cam, rotation, 2.0f);
        }
        StartSequence(Countdown());
    } else {
        if (playView) playView->SetMinCaught(CharacterManager::kHiderCount);
        auto& hiders = *characterManager->hiders;
        // The first hider is the player's, the same choice CharacterStart makes. With an empty
        // list the camera steps are skipped and the countdown still runs.
        Hider* player = hiders.empty() ? nullptr : hiders[0].get();
        if (player && follow) {
            follow->target = &player->gameObject();
            follow->offset = -forward * cameraPlayDistance;
        }
        if (player && gameCamera) {
            engine::Transform& cam = gameCamera->transform();
            // The tween ends later than this call, so the callback holds a Ref and tests it
            // instead of keeping a raw pointer to a component that may be gone.
            engine::Ref<CameraFollowPlayer> followRef(follow);
            engine::tween::Move(cam, player->transform().position() - forward * cameraPlayDistance, 0.75f)
                .SetEase(engine::tween::Ease::OutQuad);
            engine::tween::Rotate(cam, rotation, 0.75f).OnComplete([followRef] {
                if (followRef) followRef->SetEnabled(true);
            });
        }
        StartSequence(Countdown());
        // Hide opens the tutorial at once, as the player's hider can move before the countdown
        // ends; Seek waits for SeekCompletion.
        if (tutorialView) tutorialView->Open();
    }
}

// Shows 3 for 1 s, 2 for 2 s, 1 for 2 s and 0 for 0.4 s, so the completion step comes 5.4 s after
// the start. The play view is tested again after each wait.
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

// Lets the AI seeker loose once the countdown is over. The hiders were started by CharacterStart
// after its own delay, not after the countdown. The play-time flag is set even when there is no
// seeker.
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

void GameFlow::SeekCompletion() {
    isCountdownPlayingTime = true;
    Seeker* seeker = characterManager ? characterManager->seeker.get() : nullptr;
    if (!seeker) return;
    seeker->StartGame();
    // Hiders vanish from the seeker's view now; OnHiderGetCaught shows one again and
    // OnHiderGetReleased hides it once more.
    for (auto& h : *characterManager->hiders)
        if (h) h->SetVisibleToSeeker(false);
    if (gameCamera) {
        CameraFollowPlayer* follow = cameraFollow();
        // The stored offset makes the move end at the distance the follow component will hold.
        // Without that component the same offset is worked out again from the pitch and play
        // distance.
        const Vec3 offset = follow ? follow->offset : -CameraForward(CameraPitch(cameraPlayAngle)) * cameraPlayDistance;
        engine::Ref<CameraFollowPlayer> followRef(follow);
        engine::tween::Move(gameCamera->transform(), seeker->transform().position() + offset, 0.75f).OnComplete([followRef] {
            if (followRef) followRef->SetEnabled(true);
        });
    }
    if (radarForward) {
        radarForward->SetTarget(seeker->transform());
        radarForward->gameObject().SetActive(true);
    }
    // The flag is cleared as the booster is handed over, so one booster serves one match.
    if (useIgnoreWall) {
        useIgnoreWall = false;
        IgnoreWall::Instance().ApplyToTarget(*seeker);
    }
    if (useSpeedBoost) {
        useSpeedBoost = false;
        // CharacterStart adds this controller, so kCharacterStartDelay has to run out before the
        // countdown does.
        if (auto* controller = seeker->gameObject().GetComponent<SeekerPlayerControler>())
            SpeedBooster::Instance().SetTarget(*controller);
    }
    if (tutorialView) tutorialView->Open();
}

// Gives every character its driver after a short delay: a NavAgent with an AI controller, or a
// CapsuleMover with a player controller fed by the joystick. Hiders are started here, but the
// seeker is only set up and waits for the end of the countdown.
engine::Sequence GameFlow::CharacterStart() {
    co_await engine::Wait(kCharacterStartDelay);
    if (!characterManager) co_return;
    Seeker* seeker = characterManager->seeker.get();
    auto& hiders = *characterManager->hiders;
    engine::ui::Joystick* joystick = playView ? playView->joystick.get() : nullptr;
    // Connects a hider to the match rules. It is called before the hider's StartGame, so the rules
    // are listening when play begins.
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
            // In Seek the hiders cannot free each other; in Hide each of them can, the player's
            // included.
            hider->canRescueOthers = false;
            hider->StartGame();
            hider->SetLayerAsAI();
        }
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

    if (seeker) {
        auto& agent = seeker->gameObject().AddComponent<engine::nav::NavAgent>();
        seeker->gameObject().AddComponent<SeekerAIController>().Setup(*seeker, agent);
        seeker->SetLayerAsAI();
    }
    for (size_t i = 0; i < hiders.size(); ++i) {
        Hider* hider = hiders[i].get();
        if (!hider) continue;
        attach(*hider);
        // Index 0 goes to the player, and the rest are driven by AI.
        if (i > 0) {
            auto& agent = hider->gameObject().AddComponent<engine::nav::NavAgent>();
            hider->gameObject().AddComponent<HiderAIController>().Setup(*hider, agent);
            hider->SetLayerAsAI();
        } else {
            auto& mover = hider->gameObject().AddComponent<engine::physics::CapsuleMover>();
            auto& controller = hider->gameObject().AddComponent<HiderPlayerController>();
            controller.joystick = joystick;
            controller.SetUp(*hider, mover);
            hider->isPlayer = true;
            hider->SetLayerAsPlayer();
            // The player's controller now exists, so boosters owed can be applied without waiting
            // for the countdown. Invisibility is used up only in this mode.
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
            // The outline is appended to the renderer's materials, so the body keeps those it
            // already has.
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

// Begins the match one second after the call, in the mode already set.
engine::Sequence GameFlow::GameStart() {
    co_await engine::Wait(1.0f);
    OnGameStart();
}

engine::Sequence GameFlow::AutoStart() {
    co_await engine::NextFrame();
    // The delay is counted from the end of the level change, so slow loading does not eat into it.
    co_await engine::WaitUntil([this] { return !levelChanging_; });
    co_await engine::Wait(autoStartDelay);
    // Emptied before the start below, because OnGameStart stops whatever autoStart_ refers to, and
    // that would be this running sequence.
    autoStart_ = {};
    // The player may have pressed Hide or Seek during the waits, so the conditions are tested only
    // now.
    if (!autoStartMode || isPlaying || gameEnd) co_return;
    if (*autoStartMode == GameMode::Seek) OnPlayModeSeek();
    else OnPlayModeHide();
}
