#pragma once
// RateView: the rating dialog offered on the rating levels: five stars and a submit button.
//
// What it does
//   - Open: all five stars gold, then the dialog fades in (0.5 s) while its panel drops into
//     place from 200 units above (0.2 s, out-quadratic).
//   - SelectStar(n) (the star buttons, 1 to 5) shows n gold stars; Submit with 4 or 5 sets
//     the profile's `rated` (the dialog is then never offered again) and opens this
//     application's store page (Application::StorePageUrl through OpenURL); then, whatever
//     the score, Close.
//   - Close gives the ad manager the chance of an interstitial (a "ClosePopup" advertising
//     event tells whether one was shown), then fades the dialog out (0.4 s) and runs
//     CloseAction. CloseAction is cleared when it has run, so a second Close during the
//     fade cannot run it twice (the match driver loads the next level from it).
//
//   rate.Open();
//   rate.CloseAction = [&] { flow.LoadLevel(); };
//   rate.SelectStar(4); rate.Submit();         // rated, store page, closes
#include <array>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/PanelSnapPoint.h"

namespace engine { class SceneObject; class World; }
namespace engine::ui { class Button; class CanvasGroup; class Image; class RectTransform; }

class RateView : public engine::Component {
public:
    static constexpr int kStarCount = 5;
    // The lowest score that counts as a rating (and opens the store page).
    static constexpr int kRatedScore = 4;

    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    // The dialog panel.
    engine::Ref<engine::ui::RectTransform> main;
    // Run once as the dialog closes, after its interstitial step; cleared when it has run.
    std::function<void()> CloseAction;
    // Star i (0-based) shows its gray image when i >= score and its gold image when i < score.
    std::array<engine::Ref<engine::ui::Image>, kStarCount> imagesStarGray;
    std::array<engine::Ref<engine::ui::Image>, kStarCount> imagesStarGold;
    // The dialog's root (hidden while closed) and its buttons.
    engine::Ref<engine::SceneObject> screen;
    engine::Ref<engine::ui::Button> buttonClose;
    engine::Ref<engine::ui::Button> buttonSubmit;

    // Builds the dialog (hidden) on its own canvas, sort order 40, with its controls bound.
    static RateView& Create(engine::World& world);

    // Five gold stars, then the dialog appears.
    void Open();
    // Interstitial chance, then the dialog disappears and CloseAction runs.
    void Close();
    // index: the star's number, 1 to 5.
    void SelectStar(int index);
    void Submit();
    void UpdateStars();
    bool isOpen() const;
    // Number of gold stars.
    int score() const { return starScore; }

    void OnCreate() override;

private:
    int starScore = 0;
    PanelSnapPoint snapPointMain;
};
