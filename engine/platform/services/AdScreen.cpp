/*
 * Draws the simulator's full-screen advertisement and its banner with the ui toolkit, and hands
 * the player's taps back to the simulator. Install puts the component on a canvas of its own and
 * registers it as presenter; OnCreate builds the widgets of both canvases and leaves them hidden.
 * After that OpenAd, CloseAd and SetBanner switch them on and off. The countdown belongs to the
 * simulator: Refresh reads it and brings the text and the close control in line.
 */
#include "engine/platform/services/AdScreen.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/services/Services.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/ui.h"

namespace engine::platform {

// A repeated call finds the earlier screen and only points it at the current simulator, so no
// second canvas is made.
AdScreen& AdScreen::Install(World& world) {
    AdScreen* screen = world.FindObjectOfType<AdScreen>(true);
    if (!screen) {
        ui::Canvas& canvas = ui::CreateCanvas(world, "AdScreen", kAdSortOrder);
        canvas.fitsSafeArea = false;  // a full-screen advertisement covers the banner too
        world.MarkSurvivesSceneChanges(canvas.gameObject());
        screen = &canvas.gameObject().AddComponent<AdScreen>();
    }
    AdSimulator& sim = Services::Of(world).adSimulator();
    // Lets go of the former simulator only while this screen is still its presenter, so a
    // presenter set there later stays.
    if (screen->simulator_ && screen->simulator_ != &sim && screen->simulator_->presenter() == screen)
        screen->simulator_->SetPresenter(nullptr);
    screen->simulator_ = &sim;
    sim.SetPresenter(screen);
    return *screen;
}

void AdScreen::OnCreate() {
    using namespace engine::ui;
    RectTransform& root = RectOf(gameObject());

    // The advertisement: it covers the screen and catches every touch, so nothing behind reacts.
    Image& background = CreateImage(root, "Advertisement", render::colors::Hex(0x1d2b53));
    background.rectTransform().Stretch();
    Button& body = background.gameObject().AddComponent<Button>();
    // The button is as large as the screen, so a press effect would change the whole
    // advertisement.
    body.transition = ButtonTransition::None;
    // The listener reads simulator_ at the time of the tap, so it follows a simulator that Install
    // or OpenAd sets later.
    body.onClick.AddListener([this] {
        if (simulator_) simulator_->ClickAd();
    });
    body_ = body;

    Text& tag = CreateText(root, "Tag", "AD", 44.0f, {1, 1, 1, 0.6f});
    // Anchor and pivot are both the top left corner, so the 120 x 80 box starts 40 units in from
    // the left and 50 down from the top.
    tag.rectTransform().SetAnchor({0.0f, 1.0f});
    tag.rectTransform().pivot = {0.0f, 1.0f};
    tag.rectTransform().anchoredPosition = {40.0f, -50.0f};
    tag.rectTransform().sizeDelta = {120.0f, 80.0f};
    // Labels take no touches, so a tap on one still reaches the advertisement's button beneath.
    tag.raycastTarget = false;

    Text& network = CreateText(root, "Network", "", 84.0f);
    network.rectTransform().SetAnchor({0.5f, 0.55f});
    network.rectTransform().sizeDelta = {960.0f, 200.0f};
    network.autoShrink = true;
    network.raycastTarget = false;
    network_ = network;

    Text& countdown = CreateText(root, "Countdown", "", 56.0f, {1, 1, 1, 0.85f});
    countdown.rectTransform().SetAnchor({0.5f, 0.4f});
    countdown.rectTransform().sizeDelta = {900.0f, 120.0f};
    countdown.raycastTarget = false;
    countdown_ = countdown;

    Button& close = CreateButton(root, "Close", "X", {0.1f, 0.1f, 0.1f, 0.85f});
    RectTransform& closeRect = RectOf(close.gameObject());
    closeRect.SetAnchor({1.0f, 1.0f});
    closeRect.pivot = {1.0f, 1.0f};
    closeRect.anchoredPosition = {-40.0f, -40.0f};
    closeRect.sizeDelta = {130.0f, 130.0f};
    // Only tells the simulator; this screen is hidden by its own CloseAd, not by the tap.
    close.onClick.AddListener([this] {
        if (simulator_) simulator_->CloseAd();
    });
    close_ = close;

    // The banner: a strip along the bottom edge, over the game's screens.
    Canvas& bannerCanvas = CreateCanvas(world(), "AdBanner", kBannerSortOrder);
    bannerCanvas.fitsSafeArea = false;  // the banner is what the safe area leaves room for
    // The banner has a canvas apart from the advertisement's because that object is inactive
    // between advertisements, so it needs its own mark to survive scene changes.
    world().MarkSurvivesSceneChanges(bannerCanvas.gameObject());
    Image& strip = CreateImage(bannerCanvas.rectTransform(), "Strip", render::colors::kBlack);
    // The anchors span the full width, so a sizeDelta of 0 across means exactly as wide as the
    // canvas; the bottom pivot makes the strip grow up from the edge.
    strip.rectTransform().SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    strip.rectTransform().pivot = {0.5f, 0.0f};
    strip.rectTransform().sizeDelta = {0.0f, kBannerHeight};
    strip.rectTransform().anchoredPosition = {0.0f, 0.0f};
    Text& label = CreateText(strip.rectTransform(), "Text", "Ad", 44.0f, {0.8f, 0.8f, 0.8f, 1.0f});
    label.rectTransform().Stretch();
    label.raycastTarget = false;
    banner_ = bannerCanvas.gameObject();
    bannerStrip_ = strip;
    bannerLabel_ = label;
    bannerCanvas.gameObject().SetActive(false);

    gameObject().SetActive(false);
}

// The banner is a separate object and would outlive this one, so it is destroyed here. The inset
// goes back to 0, or the other screens would keep an empty strip 150 units high.
void AdScreen::OnDestroy() {
    if (simulator_ && simulator_->presenter() == this) simulator_->SetPresenter(nullptr);
    simulator_ = nullptr;
    if (SceneObject* b = banner_.get()) world().Destroy(*b);
    if (auto* ui = world().FindSystem<ui::UiSystem>()) ui->SetBottomSafeInset(0.0f);
}

// Also false when the world has no render system at all.
bool AdScreen::interactive() const {
    auto* render = world().FindSystem<render::RenderSystem>();
    return render && render->isGL();
}

bool AdScreen::adVisible() const { return gameObject().activeSelf(); }

bool AdScreen::bannerVisible() const {
    const SceneObject* b = banner_.get();
    return b && b->activeSelf();
}

// Resetting shownSeconds_ to -1 forces the text to be rewritten even if the last advertisement
// ended on the same number: a rewarded one at 0 reads "Reward earned", an interstitial at 0 reads
// nothing. Refresh runs at once, without waiting for the next Update.
void AdScreen::OpenAd(AdSimulator& simulator, const AdPresentation& ad) {
    simulator_ = &simulator;
    if (ui::Text* n = network_.get()) n->SetText("Advertisement from " + ad.info.networkName);
    shownSeconds_ = -1;
    closeable_ = false;
    gameObject().SetActive(true);
    Refresh();
}

void AdScreen::CloseAd() { gameObject().SetActive(false); }

// Once the banner object is gone this does nothing, and the inset stays untouched as well. Colour
// and label are set before the strip is switched on, so it does not appear with old contents.
void AdScreen::SetBanner(bool visible, const BannerView& view) {
    SceneObject* b = banner_.get();
    if (!b) return;
    if (ui::Image* strip = bannerStrip_.get()) strip->color = view.background;
    if (ui::Text* label = bannerLabel_.get())
        label->SetText(view.networkName.empty() ? std::string("Ad") : "Ad - " + view.networkName);
    b->SetActive(visible);
    // The game's screens keep their controls and texts above the banner while it shows.
    ui::UiSystem::Of(world()).SetBottomSafeInset(visible ? kBannerHeight : 0.0f);
}

void AdScreen::Update() { Refresh(); }

// Rewrites the texts only when the whole seconds left change, so a frame allocates nothing.
void AdScreen::Refresh() {
    const AdPresentation* ad = simulator_ ? simulator_->presentation() : nullptr;
    if (!ad) return;
    const double left = simulator_->remainingSeconds();
    // Rounds up, so 4.2 seconds left shows 5 and 0.3 shows 1; 0 is reached only when the time is
    // really over, the same moment an interstitial becomes closeable.
    const int seconds = static_cast<int>(std::ceil(left));
    const bool rewarded = ad->format == AdFormat::Rewarded;
    const bool closeable = rewarded || left <= 0.0;
    if (seconds != shownSeconds_) {
        shownSeconds_ = seconds;
        if (ui::Text* t = countdown_.get()) {
            if (rewarded) t->SetText(seconds > 0 ? fmt::format("Reward in {}", seconds) : std::string("Reward earned"));
            else t->SetText(seconds > 0 ? fmt::format("Close in {}", seconds) : std::string(""));
        }
    }
    // Compares with the button's real state too, because OpenAd resets closeable_ without touching
    // the button. After a rewarded advertisement the control is still active, and a following
    // interstitial must hide it although closeable_ is already false.
    if (closeable != closeable_ || !close_.get() || close_->gameObject().activeSelf() != closeable) {
        closeable_ = closeable;
        if (ui::Button* c = close_.get()) c->gameObject().SetActive(closeable);
    }
}

}  // namespace engine::platform
