#pragma once
// WinView: the win screen: the match's earnings (rescues or catches with their coins, the
// coins collected, the total), the multiplier spin and the replay and next buttons. The match
// driver fills the summary (SetRewardHideMode / SetRewardSeekMode; the coins were credited
// during the match) and opens it.
//
// The spin: a needle swings endlessly over a dial of four zones (x2 to x5); while the screen
// is shown the multiplier under the needle is written to textMultiply and the total is shown
// multiplied, each time the needle enters another zone. OnSpineClicked stops the needle where
// the player tapped and asks for a rewarded advertisement; when it pays, the dial hides, the
// total shows multiplied by the multiplier tapped and the extra coins, totalReward x
// (multiplier - 1), go into the profile while the start screen's balance counts up. When none
// is ready, or the player closes it without the reward, the needle swings on. Replay and next first give the ad manager the chance of an
// interstitial, then run OnReplay / OnNext and close the screen.
//
//   win.OnNext = [&] { flow.OnNext(); };
//   win.SetRewardSeekMode(4, 5, 2, 22); win.Open();
//   int m = WinView::MultiplierForAngle(-50.0f);   // 4
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine { class SceneObject; class World; }
namespace engine::ui { class Button; class RectTransform; class Text; }
class StartView;

class WinView : public engine::Component {
public:
    std::function<void()> OnReplay;
    std::function<void()> OnNext;
    engine::Ref<engine::ui::Text> textTotalReward;
    engine::Ref<engine::ui::Text> textRescue;
    engine::Ref<engine::ui::Text> textRescueReward;
    engine::Ref<engine::ui::Text> textCollectedReward;
    engine::Ref<engine::ui::Text> textMultiply;
    // Turns about the screen normal; angle 0 points straight up, positive counter-clockwise.
    engine::Ref<engine::ui::RectTransform> needle;
    // The needle's easing over one 4 s swing: values from -1 to 1 swing it from -90 to +90
    // degrees (the default goes 0 -> +1 -> -1 -> 0, smoothly).
    engine::tween::Curve animCurveNeedle = DefaultNeedleCurve();
    // The dial, the needle and the spin button.
    engine::Ref<engine::SceneObject> spinObject;
    engine::Ref<StartView> startView;
    // Shown while the balance counts up after a spin reward.
    engine::Ref<engine::SceneObject> coinEffect;
    // The screen's content, shown while open.
    engine::Ref<engine::SceneObject> screen;
    engine::Ref<engine::ui::Button> buttonReplay;
    engine::Ref<engine::ui::Button> buttonNext;
    engine::Ref<engine::ui::Button> buttonSpin;

    // Seconds of one needle swing; its end angle (degrees).
    static constexpr float kNeedleSeconds = 4.0f;
    static constexpr float kNeedleEnd = 90.0f;

    static WinView& Create(engine::World& world);
    static engine::tween::Curve DefaultNeedleCurve();
    // The multiplier under a needle angle in degrees (any value; read in [0, 360), then as
    // a - 360 above 180): above 18 x2, (-41, 18] x3, (-78, -41] x4, -78 and below x5.
    static int MultiplierForAngle(float degrees);

    // textRescue "Rescued <n>", textRescueReward n x reward, textCollectedReward collected,
    // textTotalReward total; totalReward = total.
    void SetRewardHideMode(int rescueCount, int rewardPerRescue, int collected, int total);
    // The same with "Found <n>".
    void SetRewardSeekMode(int catchCount, int rewardPerCatch, int collected, int total);
    // Shows the screen and the spin; the needle from 0 swings endlessly (4 s per swing).
    void Open();
    // Hides the screen and stops the needle.
    void Close();
    bool isOpen() const;

    // Interstitial chance, then OnReplay / OnNext, then Close. Sends the "ClosePopup" forced-ad
    // event when an interstitial was shown (true) or was due and failed (false).
    void ReplayButtonClicked();
    void NextButtonClicked();
    // The spin: a rewarded advertisement; paid: SpinRewardPaid; none ready: the failure event
    // and the toast "Rewarded video is not ready", the needle keeps swinging (spelled so).
    void OnSpineClicked();
    // What a paid spin does (run by OnSpineClicked's reward).
    void SpinRewardPaid();

    int totalReward() const { return totalReward_; }
    int spinMutiply() const { return spinMutiply_; }
    bool needleSwinging() const { return tweenNeedleRotate_.IsActive() && !spinFrozen_; }
    // The needle's angle in degrees, signed as the multiplier table reads it.
    float NeedleAngle() const;

    void Update() override;

private:
    void SetReward(const char* verb, int count, int rewardPerCount, int collected, int total);
    void AfterInterstitial(bool next);
    void UpdateMultiplier();

    engine::tween::Tween tweenNeedleRotate_;
    int spinMutiply_ = 3;
    int prevSpinMutiply_ = 0;
    bool spinFrozen_ = false;  // stopped at the tap until its advertisement ends
    int totalReward_ = 0;
    [[maybe_unused]] bool rotatingSpin_ = false;  // kept with the screen's fields; no operation uses it
};
