/*
 * Shows the result of a won match and offers to multiply its reward for a rewarded advertisement.
 * The match's numbers go in through one of the SetReward methods, and Open starts a needle
 * swinging over a dial. While the screen is open, Update turns the needle's angle into a
 * multiplier and previews the total. Claiming leads to SpinRewardPaid, which stops the needle,
 * credits the extra coins and hides the dial. Replay and next both go through an interstitial
 * before their action runs and the screen closes.
 */
#include "ui/WinView.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/ui.h"
#include "profile/UserData.h"
#include "services/AdManager.h"
#include "services/Tracker.h"
#include "ui/ScreenKit.h"
#include "ui/StartView.h"
#include "ui/ToastMessage.h"

using namespace engine::ui;
namespace pal = screenkit::palette;

namespace {

// The dial's zones by needle angle (degrees, counter-clockwise from straight up).
struct Zone {
    float from, to;  // lower and upper angle
    int multiplier;
    engine::render::Color color;
};
// These zones only draw the dial; MultiplierForAngle decides the payout with its own limits of 18,
// -41 and -78 degrees. Change both together, or the needle will point at one number and pay
// another.
constexpr Zone kZones[] = {
    {18.0f, 90.0f, 2, {0.36f, 0.74f, 1.0f, 1.0f}},
    {-41.0f, 18.0f, 3, {0.25f, 0.8f, 0.4f, 1.0f}},
    {-78.0f, -41.0f, 4, {1.0f, 0.6f, 0.2f, 1.0f}},
    {-90.0f, -78.0f, 5, {0.96f, 0.3f, 0.36f, 1.0f}},
};
constexpr float kDialRadius = 330.0f;
constexpr float kDegToRad = 0.017453292f;

// One row of the summary: a caption on the left, a coin and an amount on the right.
Text& SummaryRow(RectTransform& card, const char* name, const char* caption, float y, Text** captionOut) {
    Image& row = screenkit::Pill(card, name, pal::kCardSoft, {0.5f, 1}, {0, y}, {780, 104});
    Text& left = screenkit::Ink(row.rectTransform(), "Caption", caption, 50, {0, 0.5f}, {40, 0}, {460, 90});
    // With the pivot on the left edge, the offset of 40 is the gap between the row's edge and the
    // caption.
    left.rectTransform().pivot = {0, 0.5f};
    left.horizontalAlign = HorizontalAlign::Left;
    // Only a row whose caption changes later needs this; the others pass null.
    if (captionOut) *captionOut = &left;
    screenkit::Icon(row.rectTransform(), "Coin", ImageShape::Coin, pal::kGold, {1, 0.5f}, {-60, 0}, {64, 64});
    Text& value = screenkit::Ink(row.rectTransform(), "Value", "0", 54, {1, 0.5f}, {-110, 0}, {200, 90});
    // The amount ends 110 units from the row's right edge. The coin is centred at 60 and is 64
    // wide, so it begins at 92 and leaves a gap of 18.
    value.rectTransform().pivot = {1, 0.5f};
    value.horizontalAlign = HorizontalAlign::Right;
    return value;
}

}  // namespace

// Used as the ease of a turn starting at 0, a value of 1 is the end angle and -1 its mirror image.
// The needle swings to one side, across to the other and back, and the equal first and last values
// let the loop repeat without a jump.
engine::tween::Curve WinView::DefaultNeedleCurve() {
    return engine::tween::Curve::Smooth({{0.0f, 0.0f}, {0.25f, 1.0f}, {0.75f, -1.0f}, {1.0f, 0.0f}});
}

// Accepts any angle, as the first steps bring it into (-180, 180]: 320 becomes -40 and gives 3. A
// limit belongs to the zone below it, so exactly 18 gives 3 and -41 gives 4. Angles beyond the
// dial take the multiplier of the nearer side, such as 100 giving 2.
int WinView::MultiplierForAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    if (a > 180.0f) a -= 360.0f;
    // Angles read back from a rotation carry float noise; a thousandth of a degree is below
    // anything the needle can show.
    a = std::round(a * 1000.0f) / 1000.0f;
    if (a > 18.0f) return 2;
    if (a > -41.0f) return 3;
    if (a > -78.0f) return 4;
    return 5;
}

WinView& WinView::Create(engine::World& world) {
    Canvas& canvas = CreateCanvas(world, "WinView", 20);
    auto [root, card] = screenkit::BuildResultFrame(
        canvas, {{0.05f, 0.08f, 0.25f, 0.55f}, {940, 1460}, pal::kGold, 700, "YOU WIN!", 104});
    for (float side : {-1.0f, 1.0f}) {
        Image& star = screenkit::Icon(card, "Star", ImageShape::Star, pal::kGold, {0.5f, 1}, {side * 400.0f, 30}, {120, 120});
        star.outlineWidth = 6;
        star.outlineColor = {1, 1, 1, 1};
    }

    Text* rescueCaption = nullptr;
    Text& rescueReward = SummaryRow(card, "RowRescue", "Rescued 0", -160, &rescueCaption);
    Text& collected = SummaryRow(card, "RowCollected", "Coins collected", -280, nullptr);

    // Total.
    screenkit::Ink(card, "TotalCaption", "TOTAL", 44, {0.5f, 1}, {0, -380}, {400, 60}).color = pal::kInkSoft;
    Image& totalCoin = screenkit::Icon(card, "TotalCoin", ImageShape::Coin, pal::kGold, {0.5f, 1}, {-150, -470}, {100, 100});
    totalCoin.shadowOffset = {0, -6};
    Text& total = screenkit::Title(card, "TextTotalReward", "0", 110, {0.5f, 1}, {50, -470}, {340, 130});
    total.color = pal::kGold;
    total.horizontalAlign = HorizontalAlign::Left;
    total.rectTransform().pivot = {0.5f, 0.5f};

    // The spin: dial, needle and the claim button.
    RectTransform& spin = CreateElement(card, "SpinObject");
    // Covers the whole card, so its children are placed in card coordinates while the dial and
    // claim button can be hidden together.
    spin.SetAnchors({0, 0}, {1, 1});
    spin.sizeDelta = {0, 0};
    RectTransform& dial = CreateElement(spin, "Dial");
    dial.SetAnchor({0.5f, 1});
    // The dial's centre is its lower visible edge, since the zones fill only the upper half. The
    // claim button, centred at -1030 and 150 high, starts 25 units below it.
    dial.anchoredPosition = {0, -930};
    dial.SetSize({2 * kDialRadius, 2 * kDialRadius});
    Image& rim = CreateImage(dial, "Rim", pal::kInk, ImageShape::Circle);
    rim.rectTransform().Stretch(-18, -18, -18, -18);
    rim.type = ImageType::Filled;
    rim.fillMethod = FillMethod::Radial360;
    rim.fillOrigin = static_cast<int>(FillOrigin::RadialLeft);
    rim.fillAmount = 0.5f;
    rim.raycastTarget = false;
    for (const Zone& z : kZones) {
        Image& slice = CreateImage(dial, "Zone" + std::to_string(z.multiplier), z.color, ImageShape::Circle);
        slice.rectTransform().Stretch();
        slice.type = ImageType::Filled;
        slice.fillMethod = FillMethod::Radial360;
        slice.fillOrigin = static_cast<int>(FillOrigin::RadialTop);
        slice.fillClockwise = true;
        // The x2 zone spans 90 - 18 = 72 degrees, a fill of 0.2, and starts at 90 degrees,
        // straight left.
        slice.fillAmount = (z.to - z.from) / 360.0f;
        slice.rectTransform().SetRotation(z.to);  // the slice runs clockwise from its upper edge
        slice.raycastTarget = false;
        const float mid = (z.from + z.to) * 0.5f * kDegToRad;
        // The x5 wedge is only 12 degrees wide, so its label is smaller and sits further out,
        // where there is more room.
        const float r = kDialRadius * (z.multiplier == 5 ? 0.8f : 0.68f);
        Text& label = screenkit::Title(dial, "Label" + std::to_string(z.multiplier), "x" + std::to_string(z.multiplier),
                                       z.multiplier == 5 ? 40.0f : 64.0f, {0.5f, 0.5f},
                                       {-std::sin(mid) * r, std::cos(mid) * r}, {150, 90});
        label.color = {1, 1, 1, 1};
    }
    Image& hubBack = screenkit::Icon(dial, "HubBack", ImageShape::Circle, pal::kCard, {0.5f, 0.5f}, {0, 0}, {170, 170});
    hubBack.type = ImageType::Filled;
    hubBack.fillMethod = FillMethod::Radial360;
    hubBack.fillOrigin = static_cast<int>(FillOrigin::RadialLeft);
    hubBack.fillAmount = 0.5f;
    RectTransform& needleRt = CreateElement(dial, "Needle");
    // The pivot at the bottom end makes a rotation swing the tip around the dial's centre.
    needleRt.pivot = {0.5f, 0.0f};
    needleRt.SetSize({30, kDialRadius - 20});
    Image& needleImage = CreateImage(needleRt, "Shaft", pal::kInk, ImageShape::RoundedRectangle);
    needleImage.rectTransform().Stretch();
    needleImage.cornerRadius = 15;
    needleImage.outlineWidth = 5;
    needleImage.outlineColor = {1, 1, 1, 1};
    needleImage.raycastTarget = false;
    Image& hub = screenkit::Icon(dial, "Hub", ImageShape::Circle, pal::kInk, {0.5f, 0.5f}, {0, 0}, {80, 80});
    hub.outlineWidth = 6;
    hub.outlineColor = {1, 1, 1, 1};

    Button& claim = screenkit::ButtonAt(spin, "BtnSpin", "CLAIM", pal::kGreen, {0.5f, 1}, {0, -1030}, {560, 150});
    if (Text* text = screenkit::ButtonLabel(claim)) {
        text->horizontalAlign = HorizontalAlign::Left;
        // Keeps the caption clear of the multiplier text on the button's right side.
        text->rectTransform().Stretch(70, 6, 200, 6);
    }
    Text& multiply = screenkit::Title(*claim.gameObject().GetComponent<RectTransform>(), "TextMultiply", "x3", 84,
                                      {1, 0.5f}, {-130, 2}, {200, 120});
    multiply.color = pal::kGold;
    screenkit::AdBadge(claim);

    // Next (the main action) and replay.
    Button& next = screenkit::ButtonAt(card, "BtnNext", "NEXT", pal::kSky, {0.5f, 0}, {100, 120}, {520, 150});
    Button& replay = screenkit::ButtonAt(card, "BtnReplay", "REPLAY", pal::kInkSoft, {0.5f, 0}, {-290, 120}, {220, 150});
    if (Text* text = screenkit::ButtonLabel(replay)) text->fontSize = 44;

    // The coin burst over the balance while it counts up.
    RectTransform& effect = CreateElement(canvas.rectTransform(), "CoinEffect");
    effect.SetAnchor({1, 1});
    effect.anchoredPosition = {-210, -125};
    effect.SetSize({300, 300});
    const engine::Vec2 spots[] = {{-120, -20}, {-40, 60}, {60, -50}, {120, 40}, {0, -110}, {-90, 90}};
    for (const auto& p : spots) {
        Image& c = screenkit::Icon(effect, "Coin", ImageShape::Coin, pal::kGold, {0.5f, 0.5f}, p, {72, 72});
        c.outlineWidth = 4;
        c.outlineColor = {1, 1, 1, 0.9f};
    }
    effect.gameObject().SetActive(false);

    // The component is on the canvas object, which stays active while the frame is hidden; this is
    // why Update checks isOpen.
    auto& view = canvas.gameObject().AddComponent<WinView>();
    view.textTotalReward = &total;
    view.textRescue = rescueCaption;
    view.textRescueReward = &rescueReward;
    view.textCollectedReward = &collected;
    view.textMultiply = &multiply;
    view.needle = &needleRt;
    view.spinObject = &spin.gameObject();
    view.coinEffect = &effect.gameObject();
    view.screen = &root.gameObject();
    view.buttonReplay = &replay;
    view.buttonNext = &next;
    view.buttonSpin = &claim;
    engine::Ref<WinView> self(&view);
    replay.onClick.AddListener([self] { if (self) self->ReplayButtonClicked(); });
    next.onClick.AddListener([self] { if (self) self->NextButtonClicked(); });
    claim.onClick.AddListener([self] { if (self) self->OnSpineClicked(); });
    root.gameObject().SetActive(false);
    return view;
}

// The verb must end with a space, as the count is appended directly. The rescue row is a product
// (3 at 20 coins shows 60), but the total is taken as given, not summed from the rows. It is kept
// as the base for both the preview and the payout.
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
    // A paid claim hides the dial, so each opening has to bring it back.
    if (spinObject) spinObject->SetActive(true);
    tweenNeedleRotate_.Kill(false);
    if (RectTransform* n = needle.get()) {
        n->SetRotation(0.0f);
        // Straight up lies in the x3 zone. Setting it here means a claim made before the first
        // Update does not use the multiplier of an earlier opening.
        spinMutiply_ = MultiplierForAngle(0.0f);
        tweenNeedleRotate_ = Rotate(*n, kNeedleEnd, kNeedleSeconds).SetEase(animCurveNeedle).SetLoops(-1);
    }
    screenkit::ReportScreen("WinView");
}

void WinView::Close() {
    if (screen) screen->SetActive(false);
    if (tweenNeedleRotate_.IsActive()) tweenNeedleRotate_.Kill(false);
}

bool WinView::isOpen() const { return screen && screen->activeSelf(); }

float WinView::NeedleAngle() const {
    if (!needle) return 0.0f;
    const float a = needle->rotation();  // [0, 360)
    // The same angle in signed form: 319 becomes -41, right of straight up.
    return a > 180.0f ? a - 360.0f : a;
}

void WinView::Update() {
    if (isOpen()) UpdateMultiplier();
}

void WinView::UpdateMultiplier() {
    if (!needle) return;
    const int m = MultiplierForAngle(needle->rotation());
    spinMutiply_ = m;
    // The texts are rebuilt only when the needle enters another zone. With a base of 50, crossing
    // from x3 to x4 changes the total from 150 to 200.
    if (m == prevSpinMutiply_) return;
    prevSpinMutiply_ = m;
    if (textMultiply) textMultiply->SetText("x" + std::to_string(m));
    if (textTotalReward) textTotalReward->SetText(std::to_string(totalReward_ * m));
}

void WinView::OnSpineClicked() {
    engine::Ref<WinView> self(this);
    AdManager::Instance().ShowRewardedAd(
        [self] {
            // The payout needs the view, but the event is sent even if the view is gone by then.
            if (self) self->SpinRewardPaid();
            AppEventTracker::PushEvent_Rewarded_Ads("spin", true);
        },
        [] {
            AppEventTracker::PushEvent_Rewarded_Ads("spin", false);
            ToastMessage::Show("Rewarded video is not ready");
        });
}

void WinView::SpinRewardPaid() {
    if (tweenNeedleRotate_.IsActive()) tweenNeedleRotate_.Kill(false);  // the needle stops where it is
    // Also takes the claim button away, so one result cannot be claimed twice.
    if (spinObject) spinObject->SetActive(false);
    if (textTotalReward) textTotalReward->SetText(std::to_string(totalReward_ * spinMutiply_));
    if (!UserData::current) UserData::Load(false);
    // For a base of 50 at x4 the screen shows 200 and 150 is added. This has to come before
    // SetCoinTweened, which counts up to the profile's balance.
    UserData::current->AddCoins(totalReward_ * (spinMutiply_ - 1));  // the base was credited in the match
    if (coinEffect) coinEffect->SetActive(true);
    // The count-up hides the coins when it ends; without a start view nothing else would, so they
    // are hidden at once.
    if (startView) startView->SetCoinTweened(coinEffect.get());
    else if (coinEffect) coinEffect->SetActive(false);
}

void WinView::AfterInterstitial(bool next) {
    engine::Ref<WinView> self(this);
    auto event = [](bool ok) {
        // The level is read when the event is sent, with 1 standing in when no profile is loaded.
        int level = UserData::current ? UserData::current->level : 1;
        AppEventTracker::PushEvent_Force_Ads("ClosePopup", level, ok);
    };
    AdManager::Instance().ShowInterstitialAd(
        [self, next] {
            if (!self) return;
            auto action = next ? self->OnNext : self->OnReplay;  // a copy: the action may reassign itself
            if (action) action();
            // Checked again because the action may have destroyed this view.
            if (self) self->Close();
        },
        [event] { event(true); }, [event] { event(false); });
}

void WinView::ReplayButtonClicked() { AfterInterstitial(false); }

void WinView::NextButtonClicked() { AfterInterstitial(true); }
