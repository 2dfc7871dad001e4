#pragma once
// LoseView: the lose screen: replay, skip (or next) and one booster offer drawn at each
// SetMode ({0, 1, 2} in Hide, {0, 1} in Seek: invisibility is never offered to a seeker).
// Skip and the boosters are paid by a rewarded advertisement (none ready: the toast, the
// screen stays); replay and next first give the ad manager the chance of an interstitial.
// Each runs its action (set by the match driver), then closes the screen. "SEE HOW" opens
// the replay of the last seconds (OnSeeHow) in place of the screen.
//
//   lose.OnReplay = [&] { flow.OnReplay(); };
//   lose.SetMode(GameMode::Seek, /*canNext*/ false); lose.Open();
#include <functional>
#include <vector>

#include "core/GameMode.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine { class SceneObject; class World; }
namespace engine::ui { class Button; }

class LoseView : public engine::Component {
public:
    std::function<void()> OnReplay;
    std::function<void()> OnSkip;
    std::function<void()> OnNext;
    std::function<void()> OnSpeedUp;
    std::function<void()> OnIgnoreWall;
    std::function<void()> OnInvisible;
    // "SEE HOW": opens the replay of the match's last seconds; true when it opened (the
    // lose screen then closes until the replay's back button opens it again). The button is
    // shown only while this is set.
    std::function<bool()> OnSeeHow;
    engine::Ref<engine::SceneObject> objectModeHide;
    engine::Ref<engine::SceneObject> objectModeSeek;
    engine::Ref<engine::SceneObject> skipButton;
    engine::Ref<engine::SceneObject> nextButton;
    // The booster offers: 0 speed, 1 wall passing, 2 invisibility (offered in Hide mode only).
    std::vector<engine::Ref<engine::SceneObject>> boosterButtons;
    // The screen's content, shown while open.
    engine::Ref<engine::SceneObject> screen;
    engine::Ref<engine::ui::Button> buttonReplay;
    engine::Ref<engine::ui::Button> buttonSeeHow;

    static LoseView& Create(engine::World& world);

    // Mode texts, one booster offer ({0,1,2} in Hide, {0,1} in Seek), next or skip.
    void SetMode(GameMode gameMode, bool canNext);
    void Open();
    void Close();
    bool isOpen() const;
    // Index of the booster offer shown by the last SetMode (-1 before).
    int offeredBooster() const { return offered_; }

    void ReplayButtonClicked();
    void NextButtonClicked();
    void SkipButtonClicked();
    void SpeedUpButtonClicked();
    void IgnoreWallButtonClicked();
    void InvisibleButtonClicked();
    void SeeHowButtonClicked();

private:
    void AfterInterstitial(std::function<void()> LoseView::*action);
    void AfterReward(std::function<void()> LoseView::*action, const char* position);
    int offered_ = -1;
};
