#pragma once
// WinView: the win screen: the match's earnings, the multiplier spin and the replay and next
// buttons. The match driver fills the summary (SetRewardHideMode / SetRewardSeekMode; the
// coins were credited during the match) and opens it; the buttons first give the ad manager
// the chance of an interstitial, then run OnReplay / OnNext and close the screen.
//
// What it does now: the summary, Open/Close and the two buttons. The needle spin and its
// rewarded multiplier come with the result-screens work.
//
//   win.OnNext = [&] { flow.OnNext(); };
//   win.SetRewardSeekMode(4, 5, 2, 22); win.Open();
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine { class SceneObject; class World; }
namespace engine::ui { class Button; class Text; }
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
    engine::Ref<engine::SceneObject> spinObject;
    engine::Ref<StartView> startView;
    engine::Ref<engine::SceneObject> coinEffect;
    // The screen's content, shown while open.
    engine::Ref<engine::SceneObject> screen;
    engine::Ref<engine::ui::Button> buttonReplay;
    engine::Ref<engine::ui::Button> buttonNext;

    static WinView& Create(engine::World& world);

    // "Rescued <n>", n x reward, collected, total.
    void SetRewardHideMode(int rescueCount, int rewardPerRescue, int collected, int total);
    // "Found <n>", n x reward, collected, total.
    void SetRewardSeekMode(int catchCount, int rewardPerCatch, int collected, int total);
    void Open();
    void Close();
    bool isOpen() const;
    int totalReward() const { return totalReward_; }

    // Interstitial chance, then OnReplay / OnNext, then Close.
    void ReplayButtonClicked();
    void NextButtonClicked();

private:
    void SetReward(const char* verb, int count, int rewardPerCount, int collected, int total);
    void AfterInterstitial(bool next);
    int totalReward_ = 0;
};
