#pragma once
// StartView: the start screen shown between matches: the level number, the coin balance,
// the Hide and Seek buttons, one booster offer drawn at each opening, the free-coins button
// (+100 coins for a rewarded advertisement), and the shop and settings buttons. The match
// driver opens it when a level is loaded and closes it when a match starts; the scene
// connects the mode and booster buttons to the driver's OnPlayModeHide / OnPlayModeSeek /
// OnPlayWithBooster(type of the button) and the shop and settings buttons to their dialogs.
// The coin display stays up during matches (coins pulse in as they are earned).
//
// What it does not: start matches or open dialogs itself (the scene binds the buttons).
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
    // The booster offers (button i offers booster type i: 0 speed, 1 invisibility, 2 wall
    // passing); Open shows exactly one of them.
    std::vector<engine::Ref<engine::SceneObject>> boosterButtons;
    engine::Ref<ShopView> shopView;
    // The coin-arrival effect (shown during a count-up).
    engine::Ref<engine::SceneObject> effectCoin;
    // Not used by any operation.
    engine::Ref<engine::SceneObject> Blocker;
    // The controls (mode, booster, shop and settings buttons are connected by the scene; the
    // free-coins button runs BtnRewardCoinClicked by itself).
    engine::Ref<engine::ui::Button> buttonHide;
    engine::Ref<engine::ui::Button> buttonSeek;
    engine::Ref<engine::ui::Button> buttonRewardCoin;
    engine::Ref<engine::ui::Button> buttonShop;
    engine::Ref<engine::ui::Button> buttonSetting;

    // Pulse scale and the length of each half of the pulse (seconds).
    static inline float scaleValue = 1.8f;
    static inline float duration = 0.18f;
    // Coins the free-coins button pays; seconds of the count-up.
    static constexpr int kRewardCoins = 100;
    static constexpr float kCountUpSeconds = 2.0f;

    // Builds the screen on a new canvas object (the start panel hidden until Open).
    static StartView& Create(engine::World& world);

    // textLevel = "LEVEL <level>".
    void SetLevel(int level);
    // textCoin = coin.
    void SetCoin(int coin);
    // Pulses the coin display to scaleValue and back (duration each way, in-out sine), then
    // shows coin (spelled so). The balance shown changes only at the end of the pulse.
    void SetCoint_EffectScale(int coin);
    // Counts textCoin up from the number it shows to the profile's balance in 2 s (default
    // ease), then hides coinEffect (may be null).
    void SetCoinTweened(engine::SceneObject* coinEffect);
    // Shows the start panel and exactly one booster offer, drawn uniformly from {0, 1, 2}.
    void Open();
    // Hides the start panel.
    void Close();
    bool isOpen() const;
    // Index of the booster offer shown by the last Open (-1 before).
    int offeredBooster() const { return offered_; }

    // Free coins: a rewarded advertisement; paid: +100 coins, the effect and the count-up;
    // none ready: the toast "Rewarded video is not ready". Sends the rewarded-ad event.
    void BtnRewardCoinClicked();

    // shopView = shop, and the shop's balance changes go to SetCoin.
    void SetShopView(ShopView& shop);

private:
    int offered_ = -1;
};
