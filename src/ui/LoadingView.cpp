#include "ui/LoadingView.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ui.h"
#include "services/AdManager.h"
#include "ui/ScreenKit.h"

using namespace engine::ui;

LoadingView& LoadingView::Create(engine::World& world) {
    Canvas& canvas = CreateCanvas(world, "LoadingView", 50);
    RectTransform& root = screenkit::FullScreen(canvas.rectTransform(), "Screen");
    Image& back = CreateImage(root, "Background", {0.35f, 0.72f, 0.95f, 1.0f});
    back.rectTransform().Stretch();
    screenkit::Label(root, "Title", "HIDE AND SEEK", 130, {0.5f, 0.62f}, {0, 0}, {1000, 200});
    Image& frame = CreateImage(root, "BarFrame", screenkit::palette::kPanel, ImageShape::RoundedRectangle);
    frame.rectTransform().SetAnchor({0.5f, 0.3f});
    frame.rectTransform().SetSize({760, 70});
    Image& fill = CreateImage(frame.rectTransform(), "ImageFilled", screenkit::palette::kGold, ImageShape::RoundedRectangle);
    fill.rectTransform().Stretch(8, 8, 8, 8);
    fill.type = ImageType::Filled;
    fill.fillAmount = 0.0f;
    Text& label = screenkit::Label(root, "TextLabel", "Loading...", 60, {0.5f, 0.25f}, {0, 0});

    auto& view = canvas.gameObject().AddComponent<LoadingView>();
    view.imageFilled = &fill;
    view.textLabel = &label;
    view.screen = &root.gameObject();
    root.gameObject().SetActive(false);
    return view;
}

bool LoadingView::isOpen() const { return screen && screen->activeSelf(); }

void LoadingView::Open() {
    if (screen) screen->SetActive(true);
    AdManager::Instance().HideBanner();
    StopSequence(sequence_);
    sequence_ = StartSequence(Loading());
    screenkit::ReportScreen("LoadingView");
}

void LoadingView::Close() {
    StopSequence(sequence_);
    if (screen) screen->SetActive(false);
    AdManager::Instance().ShowBanner();
    if (OnClose) OnClose();
}

engine::tween::Tween LoadingView::FillTo(float end, float seconds) {
    if (!imageFilled) return {};
    return FillAmount(*imageFilled, end, seconds).SetEase(engine::tween::Ease::InOutQuad);
}

engine::Sequence LoadingView::Loading() {
    engine::Random& random = world().random();
    if (imageFilled) imageFilled->fillAmount = 0.0f;
    float end = random.Range(0.4f, 0.6f);
    float seconds = random.Range(0.9f, 1.1f);
    engine::tween::Tween step = FillTo(end, seconds);
    co_await engine::WaitUntil([step] { return !step.IsActive(); });
    co_await engine::Wait(0.3f);
    end = random.Range(0.7f, 0.9f);
    seconds = random.Range(0.6f, 0.7f);
    step = FillTo(end, seconds);
    co_await engine::WaitUntil([step] { return !step.IsActive(); });
    co_await engine::Wait(0.4f);
    step = FillTo(1.0f, 0.35f);
    co_await engine::WaitUntil([step] { return !step.IsActive(); });
    co_await engine::Wait(0.5f);
    sequence_ = {};
    Close();
}
