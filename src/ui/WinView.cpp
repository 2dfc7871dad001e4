#include "ui/WinView.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/ui.h"
#include "profile/UserData.h"
#include "services/AdManager.h"
#include "services/Tracker.h"
#include "ui/ScreenKit.h"

using namespace engine::ui;
namespace pal = screenkit::palette;

WinView& WinView::Create(engine::World& world) {
    Canvas& canvas = CreateCanvas(world, "WinView", 20);
    RectTransform& root = screenkit::FullScreen(canvas.rectTransform(), "Screen");
    Image& dim = CreateImage(root, "Dim", pal::kDim);
    dim.rectTransform().Stretch();
    Image& panel = CreateImage(root, "Panel", pal::kPanel, ImageShape::RoundedRectangle);
    panel.rectTransform().SetSize({900, 1100});
    RectTransform& p = panel.rectTransform();
    screenkit::Label(p, "Title", "YOU WIN!", 120, {0.5f, 1}, {0, -130});
    Text& rescue = screenkit::Label(p, "TextRescue", "", 64, {0.5f, 1}, {-150, -320}, {500, 100});
    Text& rescueReward = screenkit::Label(p, "TextRescueReward", "0", 64, {0.5f, 1}, {250, -320}, {250, 100});
    screenkit::Label(p, "LabelCollected", "Coins", 64, {0.5f, 1}, {-150, -430}, {500, 100});
    Text& collected = screenkit::Label(p, "TextCollectedReward", "0", 64, {0.5f, 1}, {250, -430}, {250, 100});
    Text& total = screenkit::Label(p, "TextTotalReward", "0", 100, {0.5f, 1}, {0, -580}, {600, 140});
    total.color = pal::kGold;
    RectTransform& spin = CreateElement(p, "SpinObject");
    spin.SetAnchor({0.5f, 0});
    spin.anchoredPosition = {0, 480};
    spin.SetSize({600, 150});
    Text& multiply = screenkit::Label(spin, "TextMultiply", "x2", 70, {0.5f, 0.5f}, {0, 0}, {300, 120});
    Button& replay = screenkit::ButtonAt(p, "BtnReplay", "REPLAY", pal::kBlue, {0.5f, 0}, {-220, 150}, {380, 150});
    Button& next = screenkit::ButtonAt(p, "BtnNext", "NEXT", pal::kGreen, {0.5f, 0}, {220, 150}, {380, 150});

    auto& view = canvas.gameObject().AddComponent<WinView>();
    view.textTotalReward = &total;
    view.textRescue = &rescue;
    view.textRescueReward = &rescueReward;
    view.textCollectedReward = &collected;
    view.textMultiply = &multiply;
    view.spinObject = &spin.gameObject();
    view.screen = &root.gameObject();
    view.buttonReplay = &replay;
    view.buttonNext = &next;
    engine::Ref<WinView> self(&view);
    replay.onClick.AddListener([self] { if (self) self->ReplayButtonClicked(); });
    next.onClick.AddListener([self] { if (self) self->NextButtonClicked(); });
    root.gameObject().SetActive(false);
    return view;
}

void WinView::SetReward(const char* verb, int count, int rewardPerCount, int collected, int total) {
    if (textRescue) textRescue->SetText(std::string(verb) + std::to_string(count));
    if (textRescueReward) textRescueReward->SetText(std::to_string(rewardPerCount * count));
    if (textCollectedReward) textCollectedReward->SetText(std::to_string(collected));
    if (textTotalReward) textTotalReward->SetText(std::to_string(total));
    totalReward_ = total;
}

void WinView::SetRewardHideMode(int rescueCount, int rewardPerRescue, int collected, int total) {
    SetReward("Rescued ", rescueCount, rewardPerRescue, collected, total);
}

void WinView::SetRewardSeekMode(int catchCount, int rewardPerCatch, int collected, int total) {
    SetReward("Found ", catchCount, rewardPerCatch, collected, total);
}

void WinView::Open() {
    if (screen) screen->SetActive(true);
    if (spinObject) spinObject->SetActive(true);
    screenkit::ReportScreen("WinView");
}

void WinView::Close() {
    if (screen) screen->SetActive(false);
}

bool WinView::isOpen() const { return screen && screen->activeSelf(); }

void WinView::AfterInterstitial(bool next) {
    engine::Ref<WinView> self(this);
    auto event = [](bool ok) {
        int level = UserData::current ? UserData::current->level : 1;
        AppEventTracker::PushEvent_Force_Ads("ClosePopup", level, ok);
    };
    AdManager::Instance().ShowInterstitialAd(
        [self, next] {
            if (!self) return;
            auto action = next ? self->OnNext : self->OnReplay;  // a copy: the action may reassign itself
            if (action) action();
            if (self) self->Close();
        },
        [event] { event(true); }, [event] { event(false); });
}

void WinView::ReplayButtonClicked() { AfterInterstitial(false); }

void WinView::NextButtonClicked() { AfterInterstitial(true); }
