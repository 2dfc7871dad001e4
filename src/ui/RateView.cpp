/*
 * Builds the star rating dialog in code and runs its open, choose, submit and close steps. The
 * static builder lays out face, texts, stars and buttons on a dialog shell, hands the pieces to
 * the component and binds the presses, leaving the dialog hidden. From then on the star score
 * drives both the pictures and what a submit does. Submitting and dismissing both end in the same
 * close path, which goes through the ad manager before the dialog leaves and the caller's close
 * action runs.
 */
#include "ui/RateView.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/ui/ui.h"
#include "profile/UserData.h"
#include "services/AdManager.h"
#include "services/Tracker.h"
#include "ui/ScreenKit.h"

using namespace engine::ui;
using engine::render::colors::Hex;
using engine::Vec2;

namespace {
constexpr int kSortOrder = 40;
constexpr Vec2 kPanelSize{900, 980};
constexpr float kStarSize = 138;
constexpr float kStarSpacing = 152;
}  // namespace

RateView& RateView::Create(engine::World& world) {
    dialog::Shell shell = dialog::BuildShell(world, "RateView", kSortOrder, "RATE US", kPanelSize);
    RectTransform& panel = *shell.main;

    // A happy face over the question.
    Image& face = CreateImage(panel, "Face", Hex(0xffc83d), ImageShape::Circle);
    face.rectTransform().anchoredPosition = {0, 240};
    face.rectTransform().SetSize({190, 190});
    face.outlineWidth = 8;
    face.outlineColor = Hex(0xffffff);
    face.shadowOffset = {0, -10};
    face.raycastTarget = false;
    for (float x : {-36.0f, 36.0f}) {
        Image& eye = CreateImage(face.rectTransform(), "Eye", Hex(0x3b2a1a), ImageShape::Circle);
        eye.rectTransform().anchoredPosition = {x, 22};
        eye.rectTransform().SetSize({28, 38});
        eye.raycastTarget = false;
    }
    Image& smile = CreateImage(face.rectTransform(), "Smile", Hex(0x3b2a1a), ImageShape::Circle);
    smile.rectTransform().anchoredPosition = {0, -12};
    smile.rectTransform().SetSize({96, 96});
    smile.ringThickness = 12;
    smile.type = ImageType::Filled;
    smile.fillMethod = FillMethod::Radial360;
    smile.fillOrigin = static_cast<int>(FillOrigin::RadialLeft);
    smile.fillClockwise = false;  // left, bottom, right: the lower half
    smile.fillAmount = 0.5f;
    smile.raycastTarget = false;

    Text& ask = CreateText(panel, "Question", "Enjoying the game?", 60, Hex(0xffffff));
    ask.rectTransform().anchoredPosition = {0, 75};
    ask.rectTransform().SetSize({800, 90});
    ask.shadowOffset = {0, -4};
    Text& hint = CreateText(panel, "Hint", "Tap a star to rate us!", 40, Hex(0xc9d1ff));
    hint.rectTransform().anchoredPosition = {0, 5};
    hint.rectTransform().SetSize({800, 60});

    std::array<Button*, kStarCount> starButtons{};
    std::array<Image*, kStarCount> gray{}, gold{};
    for (int i = 0; i < kStarCount; ++i) {
        RectTransform& slot = CreateElement(panel, "Star" + std::to_string(i + 1));
        // Centres the row on the middle star: i = 0 to 4 gives x = -304, -152, 0, 152, 304. With
        // stars 138 wide that leaves gaps of 14 units.
        slot.anchoredPosition = {(i - 2) * kStarSpacing, -125};
        slot.SetSize(Vec2(kStarSize));
        Image& hit = slot.gameObject().AddComponent<Image>();
        hit.color = Hex(0xffffff, 0.0f);  // the press target
        starButtons[i] = &slot.gameObject().AddComponent<Button>();
        starButtons[i]->pressedScale = 0.85f;
        Image& g = CreateImage(slot, "StarGray", Hex(0x4a5183), ImageShape::Star);
        g.rectTransform().Stretch();
        g.outlineWidth = 4;
        g.outlineColor = Hex(0x2a2f52);
        // Both star pictures ignore touches, so the press lands on the slot's own invisible image
        // whichever picture is showing.
        g.raycastTarget = false;
        Image& y = CreateImage(slot, "StarGold", Hex(0xffc83d), ImageShape::Star);
        y.rectTransform().Stretch();
        y.outlineWidth = 5;
        y.outlineColor = Hex(0xe08a00);
        y.shadowOffset = {0, -6};
        y.raycastTarget = false;
        gray[i] = &g;
        gold[i] = &y;
    }

    Button& submit = CreateButton(panel, "BtnSubmit", "SUBMIT", Hex(0x3ecf6e));
    RectTransform& srt = *submit.gameObject().GetComponent<RectTransform>();
    srt.anchoredPosition = {0, -300};
    srt.SetSize({520, 150});
    Button& later = CreateButton(panel, "BtnLater", "Later", Hex(0xffffff, 0.0f));
    RectTransform& lrt = *later.gameObject().GetComponent<RectTransform>();
    lrt.anchoredPosition = {0, -420};
    lrt.SetSize({360, 80});
    later.gameObject().GetComponent<Image>()->shadowOffset = {0, 0};
    if (Text* t = later.gameObject().GetComponentInChildren<Text>()) {
        t->fontSize = 44;
        t->color = Hex(0xc9d1ff);
        t->outlineWidth = 0;
    }

    // OnCreate takes the snap point from main, so main has to be set in this callback and not
    // after the call returns.
    RateView& view = shell.canvas->gameObject().AddComponentWith<RateView>([&](RateView& v) {
        v.canvasGroup = shell.group;
        v.main = shell.main;
        v.screen = shell.dialog;
        v.buttonClose = &later;
        v.buttonSubmit = &submit;
        for (int i = 0; i < kStarCount; ++i) {
            v.imagesStarGray[i] = gray[i];
            v.imagesStarGold[i] = gold[i];
        }
    });
    // The listeners copy this Ref and test it before use, instead of capturing the local view
    // reference.
    engine::Ref<RateView> self(&view);
    for (auto* b : {shell.close, &later})
        b->onClick.AddListener([self] {
            if (self) self->Close();
        });
    submit.onClick.AddListener([self] {
        if (self) self->Submit();
    });
    // n is captured by value as i + 1, so each button keeps its own 1-based number: the leftmost
    // sends 1, the rightmost 5.
    for (int i = 0; i < kStarCount; ++i)
        starButtons[i]->onClick.AddListener([self, n = i + 1] {
            if (self) self->SelectStar(n);
        });
    // Hidden through the same object whose active flag isOpen reads, so a freshly built dialog
    // reports closed.
    shell.dialog->SetActive(false);
    return view;
}

void RateView::OnCreate() {
    if (main) snapPointMain = PanelSnapPoint(*main, 0, dialog::kDropHeight, false);
}

void RateView::Open() {
    // The score starts at the maximum, so a submit without touching a star counts as 5.
    starScore = kStarCount;
    UpdateStars();
    if (screen && canvasGroup) dialog::Appear(*screen, *canvasGroup, snapPointMain);
    screenkit::ReportScreen("RateView");
}

void RateView::UpdateStars() {
    for (int i = 0; i < kStarCount; ++i) {
        // The two conditions are opposites, so a slot shows one picture at a time. With a score of
        // 3, slots 0 to 2 are gold and 3 and 4 gray.
        if (imagesStarGray[i]) imagesStarGray[i]->gameObject().SetActive(i >= starScore);
        if (imagesStarGold[i]) imagesStarGold[i]->gameObject().SetActive(i < starScore);
    }
}

void RateView::SelectStar(int index) {
    starScore = index;
    UpdateStars();
}

void RateView::Submit() {
    if (starScore >= kRatedScore) {
        // Without a profile the flag is skipped, but the store page still opens.
        if (UserData::current) UserData::current->rated = true;
        auto& app = engine::platform::Application::Of(world());
        app.OpenURL(app.StorePageUrl());
    }
    Close();
}

void RateView::Close() {
    engine::Ref<RateView> self(this);
    // The level is read before the ad step and captured by value, so the event carries the level
    // at closing time even if the profile changes meanwhile. It falls back to 1 without a profile.
    const int level = UserData::current ? UserData::current->level : 1;
    AdManager::Instance().ShowInterstitialAd(
        [self] {
            // The ad manager may call back late; if the view is gone by then, neither the fade nor
            // the action runs.
            if (!self) return;
            if (self->screen && self->canvasGroup) dialog::Disappear(*self->screen, *self->canvasGroup);
            // The action is moved to a local and the member cleared before the call. The action
            // can then set a new CloseAction or close again without being overwritten or repeated.
            // The explicit nullptr is needed because a moved-from std::function has an unspecified
            // state.
            std::function<void()> action = std::move(self->CloseAction);
            self->CloseAction = nullptr;
            if (action) action();
        },
        [level] { AppEventTracker::PushEvent_Force_Ads("ClosePopup", level, true); },
        [level] { AppEventTracker::PushEvent_Force_Ads("ClosePopup", level, false); });
}

bool RateView::isOpen() const { return screen && screen->activeSelf(); }
