#include "ui/ShopView.h"

#include "engine/core/World.h"
#include "engine/ui/ui.h"
#include "profile/UserData.h"
#include "ui/ScreenKit.h"

using namespace engine::ui;
namespace pal = screenkit::palette;

ShopView& ShopView::Create(engine::World& world) {
    Canvas& canvas = CreateCanvas(world, "ShopView", 30);
    RectTransform& root = screenkit::FullScreen(canvas.rectTransform(), "Screen");
    Image& dim = CreateImage(root, "Dim", pal::kDim);
    dim.rectTransform().Stretch();
    Image& panel = CreateImage(root, "Panel", pal::kPanel, ImageShape::RoundedRectangle);
    panel.rectTransform().SetSize({960, 1400});
    Text& page = screenkit::Label(panel.rectTransform(), "NamePage", "HIDERS", 90, {0.5f, 1}, {0, -110});
    Text& cash = screenkit::Label(panel.rectTransform(), "TextCash", "0", 70, {0.5f, 1}, {0, -230});
    Button& close = screenkit::ButtonAt(panel.rectTransform(), "BtnClose", "CLOSE", pal::kBlue, {0.5f, 0}, {0, 130});

    auto& view = canvas.gameObject().AddComponent<ShopView>();
    view.textCash = &cash;
    view.namePage = &page;
    view.screen = &root.gameObject();
    view.buttonClose = &close;
    close.onClick.AddListener([self = engine::Ref<ShopView>(&view)] {
        if (self) self->Close();
    });
    root.gameObject().SetActive(false);
    return view;
}

void ShopView::Open() {
    UserData* profile = UserData::current.get();
    previousHiderId = profile ? profile->currentHiderId.value_or("") : "";
    previousSeekerId = profile ? profile->currentSeekerId.value_or("") : "";
    if (textCash && profile) textCash->SetText(std::to_string(profile->coin));
    if (screen) screen->SetActive(true);
    screenkit::ReportScreen("ShopView");
}

void ShopView::Close() {
    if (screen) screen->SetActive(false);
    UserData* profile = UserData::current.get();
    if (!profile) return;
    if (profile->currentHiderId.value_or("") != previousHiderId && OnHiderIdChange) OnHiderIdChange();
    if (profile->currentSeekerId.value_or("") != previousSeekerId && OnSeekerIdChange) OnSeekerIdChange();
}

bool ShopView::isOpen() const { return screen && screen->activeSelf(); }
