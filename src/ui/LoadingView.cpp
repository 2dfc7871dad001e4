/*
 * Draws the start-up screen and runs its bar on a timer that isn't tied to real loading work. Open
 * hides the ad banner and starts Loading, a coroutine that fills the bar in three tweens with
 * pauses between them and ends by calling Close. Close brings the banner back and runs OnClose,
 * through which the program goes on. Both use sequence_ to stop a run still in progress.
 */
#include "ui/LoadingView.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ui.h"
#include "services/AdManager.h"
#include "ui/ScreenKit.h"

using namespace engine::ui;

LoadingView& LoadingView::Create(engine::World& world) {
    namespace pal = screenkit::palette;
    Canvas& canvas = CreateCanvas(world, "LoadingView", 50);
    RectTransform& root = screenkit::FullScreen(canvas.rectTransform(), "Screen");
    Image& back = CreateImage(root, "Background", {0.36f, 0.74f, 1.0f, 1.0f});
    back.rectTransform().Stretch();
    // Soft bubbles and a grass band for a playful backdrop.
    const struct { engine::Vec2 anchor, pos, size; engine::render::Color color; } bubbles[] = {
        {{0.1f, 0.85f}, {0, 0}, {320, 320}, {1, 1, 1, 0.16f}},  {{0.92f, 0.7f}, {0, 0}, {420, 420}, {1, 1, 1, 0.12f}},
        {{0.2f, 0.45f}, {0, 0}, {200, 200}, {1, 1, 1, 0.14f}},  {{0.85f, 0.3f}, {0, 0}, {260, 260}, {1, 1, 1, 0.12f}},
    };
    for (const auto& b : bubbles) screenkit::Icon(root, "Bubble", ImageShape::Circle, b.color, b.anchor, b.pos, b.size);
    Image& grass = CreateImage(root, "Grass", {0.45f, 0.82f, 0.45f, 1.0f}, ImageShape::RoundedRectangle);
    grass.rectTransform().SetAnchors({0, 0}, {1, 0});
    grass.rectTransform().pivot = {0.5f, 0};
    grass.rectTransform().anchoredPosition = {0, -120};
    // The band is 400 wider than the screen and starts 120 below its bottom edge, which pushes
    // part of the rounded ends out of view and leaves 560 - 120 = 440 of its height showing. The
    // radius of 280 is half the height.
    grass.rectTransform().sizeDelta = {400, 560};
    grass.cornerRadius = 280;
    grass.raycastTarget = false;

    // Three little hiders peeking over the title.
    const engine::render::Color skins[3] = {pal::kPink, pal::kGold, pal::kTeal};
    for (int i = 0; i < 3; ++i) {
        Image& body = screenkit::Icon(root, "Hider", ImageShape::Circle, skins[i], {0.5f, 0.66f},
                                      {(i - 1) * 210.0f, i == 1 ? 40.0f : 0.0f}, {170, 170});
        body.outlineWidth = 8;
        body.outlineColor = {1, 1, 1, 1};
        body.shadowOffset = {0, -10};
        for (float side : {-1.0f, 1.0f}) {
            Image& eye = screenkit::Icon(body.rectTransform(), "Eye", ImageShape::Circle, {1, 1, 1, 1}, {0.5f, 0.5f},
                                         {side * 30.0f, 14.0f}, {46, 52});
            screenkit::Icon(eye.rectTransform(), "Pupil", ImageShape::Circle, pal::kInk, {0.5f, 0.5f}, {side * 5.0f, -4.0f},
                            {22, 26});
        }
    }
    screenkit::Title(root, "Title", "HIDE", 190, {0.5f, 0.56f}, {0, 0}, {1000, 230});
    Text& and_ = screenkit::Title(root, "TitleAnd", "& SEEK", 150, {0.5f, 0.47f}, {0, 0}, {1000, 200});
    and_.color = pal::kGold;

    Image& frame = screenkit::Pill(root, "BarFrame", {0.1f, 0.14f, 0.3f, 0.55f}, {0.5f, 0.24f}, {0, 0}, {780, 80});
    frame.outlineWidth = 6;
    frame.outlineColor = {1, 1, 1, 0.9f};
    Image& fill = CreateImage(frame.rectTransform(), "ImageFilled", pal::kGold, ImageShape::RoundedRectangle);
    // Insets of 10 leave 60 of the frame's height of 80, so the radius of 30 below gives fully
    // round ends.
    fill.rectTransform().Stretch(10, 10, 10, 10);
    fill.cornerRadius = 30;
    fill.type = ImageType::Filled;
    fill.fillAmount = 0.0f;
    fill.raycastTarget = false;
    Text& label = screenkit::Label(root, "TextLabel", "Loading...", 56, {0.5f, 0.24f}, {0, -100});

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
    // Stopping the old run first makes a second Open restart the bar instead of leaving two
    // sequences to fill it.
    StopSequence(sequence_);
    sequence_ = StartSequence(Loading());
    screenkit::ReportScreen("LoadingView");
}

void LoadingView::Close() {
    // Needed when Close is called from outside during a run; otherwise Loading would go on and
    // call Close, and with it OnClose, a second time.
    StopSequence(sequence_);
    if (screen) screen->SetActive(false);
    AdManager::Instance().ShowBanner();
    if (OnClose) OnClose();
}

engine::tween::Tween LoadingView::FillTo(float end, float seconds) {
    if (!imageFilled) return {};
    return FillAmount(*imageFilled, end, seconds).SetEase(engine::tween::Ease::InOutQuad);
}

// The two random targets can't overlap (0.4 to 0.6, then 0.7 to 0.9), so the bar only moves
// forward. Tweens and pauses add up to between 3.05 and 3.35 seconds, apart from frame rounding.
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
    // Dropping the handle first keeps the StopSequence in Close from acting on this very coroutine
    // while it is still running.
    sequence_ = {};
    Close();
}
