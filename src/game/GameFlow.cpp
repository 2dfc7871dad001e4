// GameFlow's start-up (the screens' actions wired to the driver, volumes, the services'
// ready call), the shop's skin changes, the per-frame hook (match clock, developer key) and
// the queries. The other jobs of the driver are in the GameFlow*.cpp files beside it
// (listed in GameFlow.h).
#include "game/GameFlow.h"

#include <algorithm>

#include "characters/CameraFollowPlayer.h"
#include "characters/CharacterManager.h"
#include "pickups/CoinController.h"
#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "profile/StoreKeys.h"
#include "profile/UserData.h"
#include "services/AdManager.h"
#include "services/RemoteConfigControl.h"
#include "services/Tracker.h"
#include "ui/LoadingView.h"
#include "ui/LoseView.h"
#include "ui/PlayView.h"
#include "ui/ShopView.h"
#include "ui/WinView.h"

namespace {

constexpr float kVolumeOn = 0.0f;     // dB
constexpr float kVolumeOff = -80.0f;  // dB

}  // namespace

// ---------------------------------------------------------------------------------------
// Start-up

void GameFlow::Start() {
    engine::platform::Application::Of(world()).targetFrameRate = 60;
    UserData::Load(false);
    characterManager = &CharacterManager::Instance();
    if (!audioMixer) audioMixer = &engine::audio::AudioSystem::Of(world()).mixer();
    SetVolumes();

    engine::Ref<GameFlow> self(this);
    if (loseView) {
        loseView->OnReplay = [self] { if (self) self->OnReplay(); };
        loseView->OnSkip = [self] { if (self) self->OnSkip(); };
        loseView->OnNext = [self] { if (self) self->OnNext(); };
        loseView->OnSpeedUp = [self] {
            if (!self) return;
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

    CoinController::CoinCollectedEvent.Attach(*this, [self](Character& character, CoinController& coin) {
        if (self) self->OnCoinCollected(character, coin.value);
    });

    if (Tracker::IsReady()) OnServicesReady();
    else servicesReadyId_ = Tracker::SubscribeServicesReady([self] { if (self) self->OnServicesReady(); });

    if (loadingView) {
        loadingView->Open();
        loadingView->OnClose = [self] { if (self) self->LoadLevel(); };
    }

    if (shopView) {
        shopView->OnHiderIdChange = [self] { if (self) self->OnHiderIdChange(); };
        shopView->OnSeekerIdChange = [self] { if (self) self->OnSeekerIdChange(); };
    }
}

void GameFlow::OnDestroy() {
    if (servicesReadyId_) Tracker::UnsubscribeServicesReady(servicesReadyId_);
    auto& navigation = engine::nav::NavigationSystem::Of(world());
    if (navigation.IsValid(currentNavMeshDataInstance)) navigation.RemoveNavigationData(currentNavMeshDataInstance);
}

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

// ---------------------------------------------------------------------------------------
// Every frame

void GameFlow::Update() {
    // The match clock.
    if (isPlaying && !gameEnd && isCountdownPlayingTime) {
        time -= world().time().deltaTime;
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
        const int choices = std::min<int>(5, static_cast<int>(characterManager->hiderTemplates.size()));
        const int pick = world().random().Range(0, choices);
        characterManager->ReplaceHider(0, &characterManager->hiderTemplates[pick]);
    }
}

// ---------------------------------------------------------------------------------------
// Shop changes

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
// Queries

int GameFlow::level() const {
    int n = UserData::current ? UserData::current->level : 1;
    return std::max(1, n);
}

CameraFollowPlayer* GameFlow::cameraFollow() const {
    return gameCamera ? gameCamera->gameObject().GetComponent<CameraFollowPlayer>() : nullptr;
}

Character* GameFlow::playerCharacter() const {
    if (!characterManager) return nullptr;
    if (mode == GameMode::Seek) return characterManager->seeker.get();
    auto& hiders = *characterManager->hiders;
    return hiders.empty() ? nullptr : hiders[0].get();
}

int GameFlow::IndexOf(const Hider& hider) const {
    if (!characterManager) return -1;
    auto& hiders = *characterManager->hiders;
    for (size_t i = 0; i < hiders.size(); ++i)
        if (hiders[i].get() == &hider) return static_cast<int>(i);
    return -1;
}
