#include "ui/StartView.h"

#include <charconv>
#include <string>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ui.h"
#include "profile/UserData.h"
#include "ui/ScreenKit.h"
#include "ui/ShopView.h"

using namespace engine::ui;
namespace pal = screenkit::palette;

StartView& StartView::Create(engine::World& world) {
    Canvas& canvas = CreateCanvas(world, "StartView", 10);
    RectTransform& root = canvas.rectTransform();

    // Coin display, top right: always shown.
    Image& coinBox = CreateImage(root, "CoinDisplay", pal::kPanel, ImageShape::RoundedRectangle);
    coinBox.rectTransform().SetAnchor({1, 1});
    coinBox.rectTransform().pivot = {1, 1};
    coinBox.rectTransform().anchoredPosition = {-40, -60};
    coinBox.rectTransform().SetSize({330, 110});
    coinBox.raycastTarget = false;
    Image& coinIcon = CreateImage(coinBox.rectTransform(), "CoinIcon", pal::kGold, ImageShape::Coin);
    coinIcon.rectTransform().SetAnchor({0, 0.5f});
    coinIcon.rectTransform().anchoredPosition = {60, 0};
    coinIcon.rectTransform().SetSize({80, 80});
    coinIcon.raycastTarget = false;
    Text& coin = screenkit::Label(coinBox.rectTransform(), "TextCoin", "0", 64, {0.6f, 0.5f}, {0, 0}, {220, 100});
    Image& effect = CreateImage(coinBox.rectTransform(), "EffectCoin", pal::kGold, ImageShape::Star);
    effect.rectTransform().SetSize({160, 160});
    effect.raycastTarget = false;
    effect.gameObject().SetActive(false);

    // Start panel: shown between matches.
    RectTransform& panel = screenkit::FullScreen(root, "InactiveOnPlayGame");
    Text& level = screenkit::Label(panel, "TextLevel", "LEVEL 1", 110, {0.5f, 1}, {0, -260});
    Button& hide = screenkit::ButtonAt(panel, "BtnHide", "HIDE", pal::kGreen, {0.5f, 0}, {-240, 420}, {420, 170});
    Button& seek = screenkit::ButtonAt(panel, "BtnSeek", "SEEK", pal::kOrange, {0.5f, 0}, {240, 420}, {420, 170});
    const char* boosterLabels[3] = {"SPEED", "INVISIBLE", "GHOST"};
    std::vector<engine::Ref<engine::SceneObject>> boosters;
    for (int i = 0; i < 3; ++i) {
        Button& b = screenkit::ButtonAt(panel, "BtnBooster" + std::to_string(i), std::string(boosterLabels[i]) + " (AD)",
                                        pal::kPurple, {0.5f, 0}, {0, 220}, {560, 130});
        boosters.emplace_back(&b.gameObject());
    }
    Button& reward = screenkit::ButtonAt(panel, "BtnRewardCoin", "+100 (AD)", pal::kGold, {1, 1}, {-205, -240}, {330, 110});
    Button& shop = screenkit::ButtonAt(panel, "BtnShop", "SHOP", pal::kBlue, {0, 1}, {205, -120}, {330, 110});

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
    panel.gameObject().SetActive(false);
    return view;
}

void StartView::SetShopView(ShopView& shop) {
    shopView = &shop;
    shop.OnCashUpdated = [self = engine::Ref<StartView>(this)](int coin) {
        if (self) self->SetCoin(coin);
    };
}

void StartView::SetLevel(int level) {
    if (textLevel) textLevel->SetText("LEVEL " + std::to_string(level));
}

void StartView::SetCoin(int coin) {
    if (textCoin) textCoin->SetText(std::to_string(coin));
}

void StartView::SetCoint_EffectScale(int coin) {
    engine::SceneObject* target = parentTextCoin.get();
    if (!target) {
        SetCoin(coin);
        return;
    }
    engine::Ref<StartView> self(this);
    engine::Transform& t = target->transform();
    engine::tween::Scale(t, scaleValue, duration)
        .SetEase(engine::tween::Ease::InOutSine)
        .OnComplete([&t, self, coin] {
            engine::tween::Scale(t, 1.0f, duration)
                .SetEase(engine::tween::Ease::InOutSine)
                .OnComplete([self, coin] {
                    if (self) self->SetCoin(coin);
                });
        });
}

void StartView::SetCoinTweened(engine::SceneObject* coinEffect) {
    int shown = 0;
    if (textCoin) {
        const std::string& s = textCoin->text;
        std::from_chars(s.data(), s.data() + s.size(), shown);
    }
    int target = UserData::current ? UserData::current->coin : shown;
    engine::Ref<StartView> self(this);
    engine::Ref<engine::SceneObject> effect(coinEffect);
    auto value = std::make_shared<int>(shown);
    engine::tween::To([value] { return *value; }, [value](int v) { *value = v; }, target, 2.0f)
        .SetTarget(*this)
        .OnUpdate([self, value] {
            if (self) self->SetCoin(*value);
        })
        .OnComplete([effect] {
            if (effect) effect->SetActive(false);
        });
}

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

bool StartView::isOpen() const { return inactiveOnPlayGame && inactiveOnPlayGame->activeSelf(); }
