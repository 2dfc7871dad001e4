/*
 * Builds the result card for a lost match and routes its buttons to callbacks set from outside.
 * SetMode picks the picture, the booster offer and either NEXT or SKIP LEVEL; Open then shows the
 * card. Apart from SEE HOW, the buttons go through an ad: AfterInterstitial or AfterReward takes a
 * pointer to the callback member, and the ad's first callback runs that action and then Close. SEE
 * HOW needs no ad and closes the card only if its callback returns true.
 */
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
    auto [root, card] = screenkit::BuildResultFrame(
        canvas, {{0.12f, 0.04f, 0.14f, 0.55f}, {940, 1320}, pal::kRed, 640, "YOU LOSE", 100});

    // Mode pictures and texts: a caged hider (Hide), hiders running off (Seek).
    RectTransform& hideGroup = CreateElement(card, "ObjectModeHide");
    // Both mode groups fill the same band, 420 high and 100 below the card's top, which works
    // because SetMode shows one and hides the other.
    hideGroup.SetAnchors({0, 1}, {1, 1});
    hideGroup.pivot = {0.5f, 1};
    hideGroup.sizeDelta = {0, 420};
    hideGroup.anchoredPosition = {0, -100};
    {
        Image& body = screenkit::Icon(hideGroup, "Hider", ImageShape::Circle, pal::kPink, {0.5f, 1}, {0, -150}, {190, 190});
        body.shadowOffset = {0, -8};
        for (float side : {-1.0f, 1.0f})
            screenkit::Icon(body.rectTransform(), "Eye", ImageShape::Circle, pal::kInk, {0.5f, 0.5f}, {side * 34.0f, 16},
                            {30, 36});
        // Five bars from x -112 to 112 cover the body, whose radius is 95, so the outer two stand
        // just beside it.
        for (int i = -2; i <= 2; ++i) {
            Image& bar = screenkit::Icon(hideGroup, "Bar", ImageShape::RoundedRectangle, pal::kInkSoft, {0.5f, 1},
                                         {i * 56.0f, -150}, {18, 250});
            bar.cornerRadius = 9;
        }
        screenkit::Ink(hideGroup, "Text", "You were caught!", 60, {0.5f, 1}, {0, -340}, {820, 90});
    }
    RectTransform& seekGroup = CreateElement(card, "ObjectModeSeek");
    seekGroup.SetAnchors({0, 1}, {1, 1});
    seekGroup.pivot = {0.5f, 1};
    seekGroup.sizeDelta = {0, 420};
    seekGroup.anchoredPosition = {0, -100};
    {
        const engine::render::Color skins[3] = {pal::kGold, pal::kTeal, pal::kPink};
        for (int i = 0; i < 3; ++i) {
            Image& body = screenkit::Icon(seekGroup, "Hider", ImageShape::Circle, skins[i], {0.5f, 1},
                                          {(i - 1) * 200.0f, i == 1 ? -130.0f : -170.0f}, {150, 150});
            body.shadowOffset = {0, -8};
            // The extra 10 puts the eyes at -16 and 36 instead of -26 and 26, so all three hiders
            // look to the right.
            for (float side : {-1.0f, 1.0f})
                screenkit::Icon(body.rectTransform(), "Eye", ImageShape::Circle, pal::kInk, {0.5f, 0.5f},
                                {side * 26.0f + 10.0f, 14}, {24, 30});
        }
        screenkit::Ink(seekGroup, "Text", "Some hiders got away!", 60, {0.5f, 1}, {0, -340}, {820, 90});
    }

    // The booster offer: replay the level with it.
    screenkit::Ink(card, "OfferCaption", "Try again with a booster", 44, {0.5f, 1}, {0, -560}, {820, 70}).color =
        pal::kInkSoft;
    const char* labels[3] = {"SPEED BOOST", "WALK THROUGH WALLS", "INVISIBLE"};
    const engine::render::Color colors[3] = {pal::kOrange, pal::kTeal, pal::kPurple};
    const ImageShape icons[3] = {ImageShape::Arrow, ImageShape::Star, ImageShape::Circle};
    std::vector<engine::Ref<engine::SceneObject>> boosters;
    std::vector<Button*> boosterControls;
    // The three buttons share one place since SetMode shows at most one. Their order must stay the
    // same throughout: index 0 is speed, 1 walls and 2 invisible, for the labels and icons above,
    // the listeners below and the index SetMode draws.
    for (int i = 0; i < 3; ++i) {
        Button& b = screenkit::ButtonAt(card, "BtnBooster" + std::to_string(i), labels[i], colors[i], {0.5f, 1}, {0, -690},
                                        {760, 150});
        RectTransform& rt = *b.gameObject().GetComponent<RectTransform>();
        if (Text* text = screenkit::ButtonLabel(b)) {
            text->fontSize = 52;
            // The left inset of 120 clears the icon, which with a centred pivot spans 80 - 39 = 41
            // to 119.
            text->rectTransform().Stretch(120, 6, 60, 6);
        }
        Image& icon = screenkit::Icon(rt, "Icon", icons[i], {1, 1, 1, 0.95f}, {0, 0.5f}, {80, 0}, {78, 78});
        if (i == 0) icon.rectTransform().SetRotation(-90);
        if (i == 2) icon.ringThickness = 14;
        screenkit::AdBadge(b);
        boosters.emplace_back(&b.gameObject());
        boosterControls.push_back(&b);
    }
    Button& replay = screenkit::ButtonAt(card, "BtnReplay", "TRY AGAIN", pal::kSky, {0.5f, 0}, {0, 300}, {640, 160});
    Button& skip = screenkit::ButtonAt(card, "BtnSkip", "SKIP LEVEL", pal::kInkSoft, {0.5f, 0}, {0, 120}, {460, 120});
    screenkit::AdBadge(skip);
    Button& next = screenkit::ButtonAt(card, "BtnNext", "NEXT", pal::kGreen, {0.5f, 0}, {0, 120}, {460, 120});
    // Between the booster offer and replay.
    Button& seeHow = screenkit::ButtonAt(card, "BtnSeeHow", "SEE HOW", pal::kPurple, {0.5f, 0}, {0, 468}, {460, 110});
    if (Text* text = screenkit::ButtonLabel(seeHow)) text->fontSize = 50;
    seeHow.gameObject().SetActive(false);

    auto& view = canvas.gameObject().AddComponent<LoseView>();
    view.objectModeHide = &hideGroup.gameObject();
    view.objectModeSeek = &seekGroup.gameObject();
    view.skipButton = &skip.gameObject();
    view.nextButton = &next.gameObject();
    view.boosterButtons = std::move(boosters);
    view.screen = &root.gameObject();
    view.buttonReplay = &replay;
    view.buttonSeeHow = &seeHow;
    engine::Ref<LoseView> self(&view);
    replay.onClick.AddListener([self] { if (self) self->ReplayButtonClicked(); });
    skip.onClick.AddListener([self] { if (self) self->SkipButtonClicked(); });
    next.onClick.AddListener([self] { if (self) self->NextButtonClicked(); });
    seeHow.onClick.AddListener([self] { if (self) self->SeeHowButtonClicked(); });
    boosterControls[0]->onClick.AddListener([self] { if (self) self->SpeedUpButtonClicked(); });
    boosterControls[1]->onClick.AddListener([self] { if (self) self->IgnoreWallButtonClicked(); });
    boosterControls[2]->onClick.AddListener([self] { if (self) self->InvisibleButtonClicked(); });
    root.gameObject().SetActive(false);
    return view;
}

// Call this before Open: Create hides neither mode group nor any booster, and leaves NEXT and SKIP
// LEVEL both active. The booster is drawn anew on each call, so calling it again can change the
// offer.
void LoseView::SetMode(GameMode gameMode, bool canNext) {
    const bool hide = gameMode == GameMode::Hide;
    if (objectModeHide) objectModeHide->SetActive(hide);
    if (objectModeSeek) objectModeSeek->SetActive(!hide);
    // All boosters go off first so that the offer of an earlier call can't stay visible beside the
    // new one.
    for (auto& b : boosterButtons)
        if (b) b->SetActive(false);
    offered_ = world().random().Range(0, hide ? 3 : 2);
    if (offered_ < static_cast<int>(boosterButtons.size()) && boosterButtons[offered_])
        boosterButtons[offered_]->SetActive(true);
    if (nextButton) nextButton->SetActive(canNext);
    if (skipButton) skipButton->SetActive(!canNext);
}

void LoseView::Open() {
    // Tested at this moment only, so OnSeeHow must be set before Open for the button to appear.
    if (buttonSeeHow) buttonSeeHow->gameObject().SetActive(static_cast<bool>(OnSeeHow));
    if (screen) screen->SetActive(true);
    screenkit::ReportScreen("LoseView");
}

void LoseView::Close() {
    if (screen) screen->SetActive(false);
}

bool LoseView::isOpen() const { return screen && screen->activeSelf(); }

// The member pointer is resolved when the ad's callback runs, not at the click, so a handler
// assigned in between is the one used. The first callback does the work; the other two only report
// true or false to the tracker.
void LoseView::AfterInterstitial(std::function<void()> LoseView::*action) {
    engine::Ref<LoseView> self(this);
    auto event = [](bool ok) {
        // Read when the event fires, not at the click; without a profile, level 1 is reported.
        int level = UserData::current ? UserData::current->level : 1;
        AppEventTracker::PushEvent_Force_Ads("ClosePopup", level, ok);
    };
    AdManager::Instance().ShowInterstitialAd(
        [self, action] {
            if (!self) return;
            auto run = (*self).*action;  // a copy: the action may reassign itself
            if (run) run();
            // Tested again because the action itself may have destroyed the view.
            if (self) self->Close();
        },
        [event] { event(true); }, [event] { event(false); });
}

// Works like AfterInterstitial, except that a failed video runs neither the action nor Close: the
// card stays open, a toast tells the player, and another button can be tried. If the view is gone
// when the reward arrives, the action is skipped and no event is sent.
void LoseView::AfterReward(std::function<void()> LoseView::*action, const char* position) {
    engine::Ref<LoseView> self(this);
    // An owned copy, since the callbacks can run after this call has returned, when position may
    // no longer point to valid text.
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

void LoseView::SeeHowButtonClicked() {
    auto open = OnSeeHow;  // a copy: the replay may reassign it
    // The order of the tests matters: an empty callback is never called, and a false result keeps
    // the card open.
    if (open && open()) Close();
}
