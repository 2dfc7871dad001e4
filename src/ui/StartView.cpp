/*
 * Builds the start screen's canvas in code and then drives it: the coin display, the level pill,
 * the mode, booster, reward, shop and settings buttons. The coin display sits on the canvas root
 * while everything else sits in a panel, so Open and Close toggle the panel and leave the balance
 * on screen. The balance text changes through SetCoin, called directly, from the shop's cash
 * callback, or at the end or during a tween. Work that finishes later, such as tweens, clicks and
 * advertisements, holds the view through an engine Ref and tests it before use.
 */
#include "ui/StartView.h"

#include <charconv>
#include <string>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ui.h"
#include "profile/UserData.h"
#include "services/AdManager.h"
#include "services/Tracker.h"
#include "ui/ScreenKit.h"
#include "ui/ShopView.h"
#include "ui/ToastMessage.h"

using namespace engine::ui;
namespace pal = screenkit::palette;

namespace {

// A wide mode button: a big label with a small caption under it.
Button& ModeButton(RectTransform& parent, const char* name, const char* label, const char* caption,
                   engine::render::Color color, engine::Vec2 pos) {
    // The caption is added as a child of the button, so it moves and hides with it. The two
    // callers pass x = -245 and 245; at 440 wide that leaves a gap of 50 between the buttons.
    Button& b = screenkit::ButtonAt(parent, name, label, color, {0.5f, 0}, pos, {440, 230});
    if (Text* text = screenkit::ButtonLabel(b)) {
        text->fontSize = 96;
        text->outlineWidth = 8;
        text->rectTransform().Stretch(10, 60, 10, 10);
    }
    RectTransform& rt = *b.gameObject().GetComponent<RectTransform>();
    Text& sub = CreateText(rt, "Caption", caption, 38, {1, 1, 1, 0.95f});
    // Anchored across the parent's bottom edge, the caption takes its width from the button: 440 -
    // 20 = 420. With the pivot at its own bottom, it covers heights 26 to 86.
    sub.rectTransform().SetAnchors({0, 0}, {1, 0});
    sub.rectTransform().pivot = {0.5f, 0};
    sub.rectTransform().anchoredPosition = {0, 26};
    sub.rectTransform().sizeDelta = {-20, 60};
    sub.outlineWidth = 3;
    sub.outlineColor = {0, 0, 0.1f, 0.35f};
    return b;
}

}  // namespace

StartView& StartView::Create(engine::World& world) {
    Canvas& canvas = CreateCanvas(world, "StartView", 10);
    RectTransform& root = canvas.rectTransform();

    // Coin display, top right: shown during matches too.
    Image& coinBox = screenkit::Pill(root, "CoinDisplay", {0.1f, 0.14f, 0.3f, 0.6f}, {1, 1}, {-40, -70}, {340, 110});
    // With the pivot in the top right corner, the (-40, -70) offset is measured from that corner,
    // so a change of size grows the box left and down and keeps its margins.
    coinBox.rectTransform().pivot = {1, 1};
    coinBox.outlineWidth = 5;
    coinBox.outlineColor = {1, 1, 1, 0.7f};
    screenkit::Icon(coinBox.rectTransform(), "CoinIcon", ImageShape::Coin, pal::kGold, {0, 0.5f}, {58, 0}, {96, 96});
    Text& coin = screenkit::Label(coinBox.rectTransform(), "TextCoin", "0", 64, {0.6f, 0.5f}, {0, 0}, {210, 100});
    coin.outlineWidth = 5;
    Image& effect = screenkit::Icon(coinBox.rectTransform(), "EffectCoin", ImageShape::Star, pal::kGold, {0, 0.5f},
                                    {58, 0}, {190, 190});
    effect.outlineWidth = 6;
    effect.outlineColor = {1, 1, 1, 0.9f};
    // The star stays hidden until a reward is paid; BtnRewardCoinClicked shows it and
    // SetCoinTweened hides it when the count ends.
    effect.gameObject().SetActive(false);

    // Start panel: shown between matches.
    RectTransform& panel = screenkit::FullScreen(root, "InactiveOnPlayGame");
    // Soft shade behind the bottom controls so they read over any level colour.
    Image& shade = CreateImage(panel, "BottomShade", {0.08f, 0.1f, 0.3f, 0.28f}, ImageShape::RoundedRectangle);
    // The shade is 60 wider than the panel and starts 80 below its bottom edge, so its sides and
    // lower corners fall outside; of its 860 height, 780 shows.
    shade.rectTransform().SetAnchors({0, 0}, {1, 0});
    shade.rectTransform().pivot = {0.5f, 0};
    shade.rectTransform().anchoredPosition = {0, -80};
    shade.rectTransform().sizeDelta = {60, 860};
    shade.cornerRadius = 90;
    // Purely decorative, so it must not take touches.
    shade.raycastTarget = false;

    Image& levelPill = screenkit::Pill(panel, "LevelPill", {1, 1, 1, 0.92f}, {0.5f, 1}, {0, -420}, {560, 150});
    levelPill.shadowOffset = {0, -12};
    levelPill.shadowColor = {0.04f, 0.06f, 0.2f, 0.3f};
    Text& level = screenkit::Ink(levelPill.rectTransform(), "TextLevel", "LEVEL 1", 96, {0.5f, 0.5f}, {0, 0}, {520, 130});
    level.color = pal::kInk;
    Text& hint = screenkit::Title(panel, "Hint", "Choose your role", 58, {0.5f, 1}, {0, -550}, {900, 90});
    hint.color = {1, 1, 1, 1};

    Button& hide = ModeButton(panel, "BtnHide", "HIDE", "Don't get caught", pal::kGreen, {-245, 170});
    Button& seek = ModeButton(panel, "BtnSeek", "SEEK", "Find them all", pal::kRed, {245, 170});

    // These three arrays run in parallel, and their index is also the index in boosterButtons that
    // Open compares with offered_. A new booster needs an entry in each, a higher loop bound and a
    // wider range in Open.
    const char* boosterLabels[3] = {"SPEED BOOST", "INVISIBLE", "WALK THROUGH WALLS"};
    const engine::render::Color boosterColors[3] = {pal::kOrange, pal::kPurple, pal::kTeal};
    const ImageShape boosterIcons[3] = {ImageShape::Arrow, ImageShape::Circle, ImageShape::Star};
    std::vector<engine::Ref<engine::SceneObject>> boosters;
    for (int i = 0; i < 3; ++i) {
        // All three boosters occupy the same spot, which works because Open leaves just one of
        // them active.
        Button& b = screenkit::ButtonAt(panel, "BtnBooster" + std::to_string(i), boosterLabels[i], boosterColors[i],
                                        {0.5f, 0}, {0, 490}, {760, 140});
        RectTransform& rt = *b.gameObject().GetComponent<RectTransform>();
        if (Text* text = screenkit::ButtonLabel(b)) {
            text->fontSize = 52;
            // The left inset of 120 clears the icon, which is centred at 80 and 78 wide, so it
            // ends at 119.
            text->rectTransform().Stretch(120, 6, 60, 6);
        }
        Image& icon = screenkit::Icon(rt, "Icon", boosterIcons[i], {1, 1, 1, 0.95f}, {0, 0.5f}, {80, 0}, {78, 78});
        if (i == 1) icon.ringThickness = 14;
        if (i == 0) icon.rectTransform().SetRotation(-90);
        screenkit::AdBadge(b);
        Text& play = CreateText(rt, "Caption", "Play Hide with", 34, {1, 1, 1, 0.95f});
        play.rectTransform().SetAnchor({0.5f, 1});
        play.rectTransform().anchoredPosition = {0, 36};
        play.rectTransform().sizeDelta = {600, 50};
        play.outlineWidth = 3;
        play.outlineColor = pal::kOutline;
        boosters.emplace_back(&b.gameObject());
    }

    Button& reward = screenkit::ButtonAt(panel, "BtnRewardCoin", "+100", pal::kGold, {1, 1}, {-170, -250}, {260, 100});
    if (Text* text = screenkit::ButtonLabel(reward)) text->rectTransform().Stretch(70, 6, 14, 6);
    screenkit::Icon(*reward.gameObject().GetComponent<RectTransform>(), "CoinIcon", ImageShape::Coin, {1, 0.93f, 0.55f, 1},
                    {0, 0.5f}, {52, 0}, {64, 64});
    screenkit::AdBadge(reward);

    Button& shop = screenkit::ButtonAt(panel, "BtnShop", "SHOP", pal::kSky, {0, 1}, {170, -125}, {260, 110});
    Button& setting = screenkit::ButtonAt(panel, "BtnSetting", "SETTINGS", pal::kInkSoft, {0, 1}, {170, -250}, {260, 100});
    if (Text* text = screenkit::ButtonLabel(setting)) text->fontSize = 38;

    // The component is added once the widgets exist, then given references to them. Only the
    // reward button gets its listener here; the other buttons are exposed through the view's
    // fields for callers to connect.
    auto& view = canvas.gameObject().AddComponent<StartView>();
    view.textLevel = &level;
    view.textCoin = &coin;
    view.parentTextCoin = &coinBox.gameObject();
    view.inactiveOnPlayGame = &panel.gameObject();
    view.boosterButtons = std::move(boosters);
    view.effectCoin = &effect.gameObject();
    view.buttonHide = &hide;
    view.buttonSeek = &seek;
    view.buttonRewardCoin = &reward;
    view.buttonShop = &shop;
    view.buttonSetting = &setting;
    reward.onClick.AddListener([self = engine::Ref<StartView>(&view)] {
        if (self) self->BtnRewardCoinClicked();
    });
    // The panel starts hidden, so nothing but the coin display appears until Open is called.
    panel.gameObject().SetActive(false);
    return view;
}

// Assigning OnCashUpdated replaces any action set before. The shop may outlive this view, so the
// action holds a Ref and does nothing once the view is gone.
void StartView::SetShopView(ShopView& shop) {
    shopView = &shop;
    shop.OnCashUpdated = [self = engine::Ref<StartView>(this)](int coin) {
        if (self) self->SetCoin(coin);
    };
}

void StartView::SetLevel(int level) {
    if (textLevel) textLevel->SetText("LEVEL " + std::to_string(level));
}

// Changes the text only, not the profile. SetCoinTweened later reads this text back as its
// starting number, so it must stay a plain decimal.
void StartView::SetCoin(int coin) {
    if (textCoin) textCoin->SetText(std::to_string(coin));
}

// Scales the coin display to scaleValue and back to 1, and writes the new balance only after the
// second half. The old number therefore stays visible for twice duration. Without a display to
// scale, the number is set at once.
void StartView::SetCoint_EffectScale(int coin) {
    engine::SceneObject* target = parentTextCoin.get();
    if (!target) {
        SetCoin(coin);
        return;
    }
    engine::Ref<StartView> self(this);
    engine::Ref<engine::SceneObject> pulsed(target);
    engine::tween::Scale(target->transform(), scaleValue, duration)
        .SetEase(engine::tween::Ease::InOutSine)
        .OnComplete([pulsed, self, coin] {
            // If the display is destroyed during the first half, the chain ends here and the
            // number is not written.
            if (!pulsed) return;
            engine::tween::Scale(pulsed->transform(), 1.0f, duration)
                .SetEase(engine::tween::Ease::InOutSine)
                .OnComplete([self, coin] {
                    if (self) self->SetCoin(coin);
                });
        });
}

// Counts the text from the number it shows to the profile's balance, then hides coinEffect, which
// may be null. The balance must be updated before the call: with 250 shown and 100 just added, it
// runs from 250 to 350.
void StartView::SetCoinTweened(engine::SceneObject* coinEffect) {
    int shown = 0;
    if (textCoin) {
        const std::string& s = textCoin->text;
        // Text that is not a number leaves shown at 0, so the count starts from zero.
        std::from_chars(s.data(), s.data() + s.size(), shown);
    }
    // With no profile loaded the target equals the start, and the displayed number does not
    // change.
    const int target = UserData::current ? UserData::current->coin : shown;
    engine::Ref<StartView> self(this);
    engine::Ref<engine::SceneObject> effect(coinEffect);
    // The running value lives on the heap, shared by the getter, setter and update callbacks,
    // because they run after this function has returned.
    auto value = std::make_shared<int>(shown);
    engine::tween::To([value] { return *value; }, [value](int v) { *value = v; }, target, kCountUpSeconds)
        .SetTarget(*this)
        .OnUpdate([self, value] {
            if (self) self->SetCoin(*value);
        })
        .OnComplete([effect] {
            if (effect) effect->SetActive(false);
        });
}

void StartView::BtnRewardCoinClicked() {
    engine::Ref<StartView> self(this);
    AdManager::Instance().ShowRewardedAd(
        [self] {
            if (!UserData::current) UserData::Load(false);
            // The coins are paid before the view is tested, so the player gets them even if the
            // screen has gone. Paying first also gives SetCoinTweened its new target.
            UserData::current->AddCoins(kRewardCoins);
            if (self) {
                if (self->effectCoin) self->effectCoin->SetActive(true);
                self->SetCoinTweened(self->effectCoin.get());
            }
            AppEventTracker::PushEvent_Rewarded_Ads("reward_coin_btn", true);
        },
        [] {
            AppEventTracker::PushEvent_Rewarded_Ads("reward_coin_btn", false);
            ToastMessage::Show("Rewarded video is not ready");
        });
}

// Shows the panel and draws a new booster offer each time. If offered_ is 1, BtnBooster1 is shown
// and the other two are hidden.
void StartView::Open() {
    if (inactiveOnPlayGame) inactiveOnPlayGame->SetActive(true);
    offered_ = world().random().Range(0, 3);
    for (size_t i = 0; i < boosterButtons.size(); ++i)
        if (boosterButtons[i]) boosterButtons[i]->SetActive(static_cast<int>(i) == offered_);
    screenkit::ReportScreen("StartView");
}

void StartView::Close() {
    if (inactiveOnPlayGame) inactiveOnPlayGame->SetActive(false);
}

// Reads the panel's own active flag; a missing panel counts as closed.
bool StartView::isOpen() const { return inactiveOnPlayGame && inactiveOnPlayGame->activeSelf(); }
