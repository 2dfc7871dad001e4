#include "ui/RateView.h"

#include "engine/core/World.h"
#include "engine/ui/ui.h"
#include "profile/UserData.h"
#include "services/AdManager.h"
#include "services/Tracker.h"
#include "ui/ScreenKit.h"

using namespace engine::ui;
namespace pal = screenkit::palette;

RateView& RateView::Create(engine::World& world) {
    Canvas& canvas = CreateCanvas(world, "RateView", 40);
    RectTransform& root = screenkit::FullScreen(canvas.rectTransform(), "Screen");
    Image& dim = CreateImage(root, "Dim", pal::kDim);
    dim.rectTransform().Stretch();
    Image& panel = CreateImage(root, "Panel", pal::kPanel, ImageShape::RoundedRectangle);
    panel.rectTransform().SetSize({860, 700});
    screenkit::Label(panel.rectTransform(), "Title", "Enjoying the game?", 80, {0.5f, 1}, {0, -140});
    Button& close = screenkit::ButtonAt(panel.rectTransform(), "BtnClose", "LATER", pal::kBlue, {0.5f, 0}, {0, 140});

    auto& view = canvas.gameObject().AddComponent<RateView>();
    view.screen = &root.gameObject();
    view.buttonClose = &close;
    close.onClick.AddListener([self = engine::Ref<RateView>(&view)] {
        if (self) self->Close();
    });
    root.gameObject().SetActive(false);
    return view;
}

void RateView::Open() {
    if (screen) screen->SetActive(true);
    screenkit::ReportScreen("RateView");
}

void RateView::Close() {
    if (screen) screen->SetActive(false);
    engine::Ref<RateView> self(this);
    auto event = [](bool ok) {
        int level = UserData::current ? UserData::current->level : 1;
        AppEventTracker::PushEvent_Force_Ads("ClosePopup", level, ok);
    };
    AdManager::Instance().ShowInterstitialAd(
        [self] {
            if (!self) return;
            std::function<void()> action = std::move(self->CloseAction);
            self->CloseAction = nullptr;
            if (action) action();
        },
        [event] { event(true); }, [event] { event(false); });
}

bool RateView::isOpen() const { return screen && screen->activeSelf(); }
