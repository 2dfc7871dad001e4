#include "ui/LoseView.h"

#include <string>

#include "engine/core/World.h"
#include "engine/ui/ui.h"
#include "profile/UserData.h"
#include "services/AdManager.h"
#include "services/Tracker.h"
#include "ui/ScreenKit.h"
#include "ui/ToastMessage.h"

using namespace engine::ui;
namespace pal = screenkit::palette;

LoseView& LoseView::Create(engine::World& world) {
    Canvas& canvas = CreateCanvas(world, "LoseView", 20);
    RectTransform& root = screenkit::FullScreen(canvas.rectTransform(), "Screen");
    Image& dim = CreateImage(root, "Dim", pal::kDim);
    dim.rectTransform().Stretch();
    Image& panel = CreateImage(root, "Panel", pal::kPanel, ImageShape::RoundedRectangle);
    panel.rectTransform().SetSize({900, 1100});
    RectTransform& p = panel.rectTransform();
    screenkit::Label(p, "Title", "YOU LOSE", 120, {0.5f, 1}, {0, -130});
    Text& hideText = screenkit::Label(p, "ObjectModeHide", "You were found!", 64, {0.5f, 1}, {0, -300});
    Text& seekText = screenkit::Label(p, "ObjectModeSeek", "Some hiders got away!", 64, {0.5f, 1}, {0, -300});
    const char* labels[3] = {"SPEED (AD)", "GHOST (AD)", "INVISIBLE (AD)"};
    std::vector<engine::Ref<engine::SceneObject>> boosters;
    std::vector<Button*> boosterControls;
    for (int i = 0; i < 3; ++i) {
        Button& b = screenkit::ButtonAt(p, "BtnBooster" + std::to_string(i), labels[i], pal::kPurple, {0.5f, 0.5f},
                                        {0, 40}, {600, 150});
        boosters.emplace_back(&b.gameObject());
        boosterControls.push_back(&b);
    }
    Button& replay = screenkit::ButtonAt(p, "BtnReplay", "REPLAY", pal::kBlue, {0.5f, 0}, {-220, 150}, {380, 150});
    Button& skip = screenkit::ButtonAt(p, "BtnSkip", "SKIP (AD)", pal::kOrange, {0.5f, 0}, {220, 150}, {380, 150});
    Button& next = screenkit::ButtonAt(p, "BtnNext", "NEXT", pal::kGreen, {0.5f, 0}, {220, 150}, {380, 150});

    auto& view = canvas.gameObject().AddComponent<LoseView>();
    view.objectModeHide = &hideText.gameObject();
    view.objectModeSeek = &seekText.gameObject();
    view.skipButton = &skip.gameObject();
    view.nextButton = &next.gameObject();
    view.boosterButtons = std::move(boosters);
    view.screen = &root.gameObject();
    engine::Ref<LoseView> self(&view);
    replay.onClick.AddListener([self] { if (self) self->ReplayButtonClicked(); });
    skip.onClick.AddListener([self] { if (self) self->SkipButtonClicked(); });
    next.onClick.AddListener([self] { if (self) self->NextButtonClicked(); });
    boosterControls[0]->onClick.AddListener([self] { if (self) self->SpeedUpButtonClicked(); });
    boosterControls[1]->onClick.AddListener([self] { if (self) self->IgnoreWallButtonClicked(); });
    boosterControls[2]->onClick.AddListener([self] { if (self) self->InvisibleButtonClicked(); });
    root.gameObject().SetActive(false);
    return view;
}

void LoseView::SetMode(GameMode gameMode, bool canNext) {
    const bool hide = gameMode == GameMode::Hide;
    if (objectModeHide) objectModeHide->SetActive(hide);
    if (objectModeSeek) objectModeSeek->SetActive(!hide);
    for (auto& b : boosterButtons)
        if (b) b->SetActive(false);
    offered_ = world().random().Range(0, hide ? 3 : 2);
    if (offered_ < static_cast<int>(boosterButtons.size()) && boosterButtons[offered_])
        boosterButtons[offered_]->SetActive(true);
    if (nextButton) nextButton->SetActive(canNext);
    if (skipButton) skipButton->SetActive(!canNext);
}

void LoseView::Open() {
    if (screen) screen->SetActive(true);
    screenkit::ReportScreen("LoseView");
}

void LoseView::Close() {
    if (screen) screen->SetActive(false);
}

bool LoseView::isOpen() const { return screen && screen->activeSelf(); }

void LoseView::AfterInterstitial(std::function<void()> LoseView::*action) {
    engine::Ref<LoseView> self(this);
    auto event = [](bool ok) {
        int level = UserData::current ? UserData::current->level : 1;
        AppEventTracker::PushEvent_Force_Ads("ClosePopup", level, ok);
    };
    AdManager::Instance().ShowInterstitialAd(
        [self, action] {
            if (!self) return;
            auto run = (*self).*action;  // a copy: the action may reassign itself
            if (run) run();
            if (self) self->Close();
        },
        [event] { event(true); }, [event] { event(false); });
}

void LoseView::AfterReward(std::function<void()> LoseView::*action, const char* position) {
    engine::Ref<LoseView> self(this);
    std::string where = position;
    AdManager::Instance().ShowRewardedAd(
        [self, action, where] {
            if (!self) return;
            auto run = (*self).*action;
            if (run) run();
            if (self) self->Close();
            AppEventTracker::PushEvent_Rewarded_Ads(where, true);
        },
        [where] {
            AppEventTracker::PushEvent_Rewarded_Ads(where, false);
            ToastMessage::Show("Rewarded video is not ready");
        });
}

void LoseView::ReplayButtonClicked() { AfterInterstitial(&LoseView::OnReplay); }
void LoseView::NextButtonClicked() { AfterInterstitial(&LoseView::OnNext); }
void LoseView::SkipButtonClicked() { AfterReward(&LoseView::OnSkip, "skip"); }
void LoseView::SpeedUpButtonClicked() { AfterReward(&LoseView::OnSpeedUp, "speed_up"); }
void LoseView::IgnoreWallButtonClicked() { AfterReward(&LoseView::OnIgnoreWall, "ignore_wall"); }
void LoseView::InvisibleButtonClicked() { AfterReward(&LoseView::OnInvisible, "invisible"); }
