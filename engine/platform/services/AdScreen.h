#pragma once
// AdScreen: the ad simulator's presenter drawn with the screen toolkit (engine/ui): a
// full-screen advertisement (network name, countdown, close control top right; a tap on the
// advertisement counts as a click) and the banner strip at the bottom of the screen. The
// close control of an interstitial appears when its countdown is over; a rewarded one can be
// closed at any time and pays only once the countdown is over ("Reward in 12" -> "Reward
// earned"). On the null renderer it reports itself not interactive, so the simulator closes
// advertisements by itself as it does with no presenter. While the banner shows, the screen
// toolkit's bottom safe inset is the banner's height, so the other screens stay clear of it.
// Link note: this file is the only part of the services that uses engine/ui; nothing else
// refers to it, so programs that never call Install need not link engine_ui.
//
//   AdScreen& screen = AdScreen::Install(world);   // once, after Services::Configure
//   ...                                              // the simulator now shows its ads on it
//   screen.closeButton()->onClick.Invoke();         // what a tap on the close control does
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/services/AdSimulator.h"

namespace engine::ui {
class Button;
class Text;
class Image;
}  // namespace engine::ui

namespace engine::platform {

class AdScreen final : public Component, public AdPresenter {
public:
    // Canvas orders: above every game screen, the advertisement above the banner.
    static constexpr int kAdSortOrder = 1000;
    static constexpr int kBannerSortOrder = 990;
    static constexpr float kBannerHeight = 150.0f;  // canvas units

    // Finds or creates the screen (a root object that survives scene changes) and makes it the
    // presenter of Services::Of(world).adSimulator(). Call again after Services::Configure.
    static AdScreen& Install(World& world);

    // AdPresenter
    bool interactive() const override;
    void OpenAd(AdSimulator& simulator, const AdPresentation& ad) override;
    void CloseAd() override;
    void SetBanner(bool visible, const BannerView& view) override;

    bool adVisible() const;
    bool bannerVisible() const;
    // The controls and labels (null before OnCreate); for tests and bots.
    ui::Button* closeButton() const { return close_.get(); }
    ui::Button* adBody() const { return body_.get(); }
    ui::Text* countdownText() const { return countdown_.get(); }
    ui::Text* networkText() const { return network_.get(); }
    ui::Text* bannerText() const { return bannerLabel_.get(); }

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();

    AdSimulator* simulator_ = nullptr;
    Ref<SceneObject> banner_;
    Ref<ui::Image> bannerStrip_;
    Ref<ui::Text> bannerLabel_;
    Ref<ui::Button> close_;
    Ref<ui::Button> body_;
    Ref<ui::Text> countdown_;
    Ref<ui::Text> network_;
    int shownSeconds_ = -1;  // the countdown text's value, rewritten only when it changes
    bool closeable_ = false;
};

}  // namespace engine::platform
