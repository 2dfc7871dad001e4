#pragma once
// StartView: the start screen shown between matches: level number, coin balance, the mode
// buttons, one booster offer, the free-coins and shop buttons. The match driver opens it
// when a level is loaded and closes it when a match starts; the scene connects the mode and
// booster buttons to the driver's OnPlayModeHide / OnPlayModeSeek / OnPlayWithBooster.
//
//   StartView& start = StartView::Create(world);
//   start.buttonHide->onClick.AddListener([&] { flow.OnPlayModeHide(); });
//   start.Open(); start.SetLevel(3); start.SetCoin(120);
//   start.SetCoint_EffectScale(125);     // pulse, then shows 125
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine { class SceneObject; class World; }
namespace engine::ui { class Button; class Text; }
class ShopView;

class StartView : public engine::Component {
public:
    engine::Ref<engine::ui::Text> textLevel;
    // The balance as a decimal number.
    engine::Ref<engine::ui::Text> textCoin;
    // Pulses when coins arrive.
    engine::Ref<engine::SceneObject> parentTextCoin;
    // Shown on the start screen, hidden during a match.
    engine::Ref<engine::SceneObject> inactiveOnPlayGame;
    // The booster offers; Open shows exactly one of them.
    std::vector<engine::Ref<engine::SceneObject>> boosterButtons;
    engine::Ref<ShopView> shopView;
    engine::Ref<engine::SceneObject> effectCoin;
    engine::Ref<engine::SceneObject> Blocker;
    // The mode buttons and the other controls (connected by the scene).
    engine::Ref<engine::ui::Button> buttonHide;
    engine::Ref<engine::ui::Button> buttonSeek;
    engine::Ref<engine::ui::Button> buttonRewardCoin;
    engine::Ref<engine::ui::Button> buttonShop;

    // Pulse scale and the length of each half of the pulse (seconds).
    static inline float scaleValue = 1.8f;
    static inline float duration = 0.18f;

    // Builds the screen on a new canvas object (the start panel hidden until Open).
    static StartView& Create(engine::World& world);

    // textLevel = "LEVEL <level>".
    void SetLevel(int level);
    // textCoin = coin.
    void SetCoin(int coin);
    // Pulses the coin display, then shows coin (spelled so).
    void SetCoint_EffectScale(int coin);
    // Counts textCoin up to the profile's balance in 2 s, then hides coinEffect.
    void SetCoinTweened(engine::SceneObject* coinEffect);
    // Shows the start panel and one booster offer drawn from {0, 1, 2}.
    void Open();
    // Hides the start panel.
    void Close();
    bool isOpen() const;
    // Index of the booster offer shown by the last Open (-1 before).
    int offeredBooster() const { return offered_; }

    // shopView = shop, and the shop's balance changes go to SetCoin.
    void SetShopView(ShopView& shop);

private:
    int offered_ = -1;
};
