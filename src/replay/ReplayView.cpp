/*
 * Runs the replay screen on top of a ReplayStage. Create builds the screen hidden, and the caller
 * then fills in flow, recorder and loseView. Open picks the stretch and enters the stage; each
 * Update while open advances played_, and Show turns that one value into the stage's time, the
 * progress bar and the end caption. Close leaves the stage, and the back button then reopens the
 * lose screen.
 */
#include "replay/ReplayView.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/ui/ui.h"
#include "game/GameFlow.h"
#include "replay/ReplayRecorder.h"
#include "report/RunReport.h"
#include "ui/LoseView.h"
#include "ui/ScreenKit.h"

using namespace engine::ui;
namespace pal = screenkit::palette;

ReplayView& ReplayView::Create(engine::World& world) {
    Canvas& canvas = CreateCanvas(world, "ReplayView", 22);
    RectTransform& root = screenkit::FullScreen(canvas.rectTransform(), "Screen");

    // Caption and progress along the top.
    Image& band = screenkit::Pill(root, "Caption", {0.12f, 0.14f, 0.22f, 1.0f}, {0.5f, 1}, {0, -300}, {940, 190});
    band.raycastTarget = false;
    Text& title = screenkit::Title(band.rectTransform(), "Title", "HOW YOU WERE CAUGHT", 64, {0.5f, 0.5f}, {0, 30},
                                   {900, 90});
    Text& sub = screenkit::Label(band.rectTransform(), "Speed", "Last 5 seconds, half speed", 38, {0.5f, 0.5f},
                                 {0, -42}, {900, 60});
    sub.color = {1, 1, 1, 0.8f};
    Image& track = screenkit::Pill(root, "Progress", pal::kGlass, {0.5f, 1}, {0, -432}, {760, 24});
    track.raycastTarget = false;
    Image& fill = screenkit::Pill(track.rectTransform(), "Fill", pal::kGold, {0, 0.5f}, {0, 0}, {0, 24});
    // The left pivot makes the bar grow to the right as Show widens it, up to the 760 of the track
    // above.
    fill.rectTransform().pivot = {0, 0.5f};
    fill.raycastTarget = false;
    // The catch is the end of the stretch: its mark sits at the track's right end.
    screenkit::Icon(track.rectTransform(), "CatchMark", ImageShape::Circle, pal::kRed, {1, 0.5f}, {0, 0}, {44, 44});

    Text& caught = screenkit::Title(root, "Caught", "CAUGHT!", 120, {0.5f, 0.5f}, {0, 260}, {900, 180});
    caught.color = pal::kRed;
    caught.gameObject().SetActive(false);

    Button& replay = screenkit::ButtonAt(root, "BtnReplayAgain", "REPLAY", pal::kSky, {0.5f, 0}, {-240, 140}, {420, 150});
    Button& back = screenkit::ButtonAt(root, "BtnBack", "BACK", pal::kGreen, {0.5f, 0}, {240, 140}, {420, 150});

    // Sits on the canvas object, not on the root that screen switches off, so hiding the screen
    // does not switch the view off.
    auto& view = canvas.gameObject().AddComponent<ReplayView>();
    view.screen = &root.gameObject();
    view.buttonReplay = &replay;
    view.buttonBack = &back;
    view.title = &title;
    view.caughtText = &caught;
    view.progressFill = &fill.rectTransform();
    engine::Ref<ReplayView> self(&view);
    replay.onClick.AddListener([self] { if (self) self->ReplayButtonClicked(); });
    back.onClick.AddListener([self] { if (self) self->BackButtonClicked(); });
    root.gameObject().SetActive(false);
    return view;
}

bool ReplayView::Open() {
    ReplayRecorder* rec = recorder.get();
    GameFlow* f = flow.get();
    if (!rec || !f || !rec->hasDecidedMatch()) return false;
    end_ = rec->endTime();
    // If the match ends at 42 and the oldest frame is at 39, the replay starts at 39, not 37, and
    // lasts 3 seconds.
    start_ = std::max(rec->buffer().oldest().time, end_ - kWindow);
    played_ = 0.0f;
    endReported_ = false;
    const bool hide = rec->mode() == GameMode::Hide;
    if (title) title->text = hide ? "HOW YOU WERE CAUGHT" : "WHERE THEY HID";
    stage_.Enter(*f, rec->buffer(), start_, end_, rec->mode());
    // Enter refuses without a return value, so this is asked before the screen is shown.
    if (!stage_.active()) return false;
    if (screen) screen->SetActive(true);
    Show();
    screenkit::ReportScreen("ReplayView");
    return true;
}

void ReplayView::Close() {
    stage_.Leave();
    if (screen) screen->SetActive(false);
}

bool ReplayView::isOpen() const { return screen && screen->activeSelf(); }

// Rewinds without leaving the stage, and lets the end be reported again.
void ReplayView::ReplayButtonClicked() {
    if (!isOpen()) return;
    played_ = 0.0f;
    endReported_ = false;
    Show();
}

void ReplayView::BackButtonClicked() {
    // The level goes back to its own state before the lose screen opens over it.
    Close();
    if (LoseView* lose = loseView.get()) lose->Open();
}

void ReplayView::Show() {
    stage_.SetTime(playbackTime());
    const float d = duration();
    // A stretch of no length counts as finished, which avoids dividing by zero. With 2 of 5
    // seconds played the bar is 0.4 * 760 = 304 wide.
    const float progress = d > 0.0f ? std::clamp(played_ / d, 0.0f, 1.0f) : 1.0f;
    if (RectTransform* fill = progressFill.get()) fill->sizeDelta.x = 760.0f * progress;
    const bool hide = recorder && recorder->mode() == GameMode::Hide;
    if (Text* caught = caughtText.get()) {
        caught->text = hide ? "CAUGHT!" : "TIME UP!";
        caught->gameObject().SetActive(progress >= 1.0f);
    }
    // The report (and a headless run's screenshot) marks the moment the playback reaches the end.
    if (progress >= 1.0f && !endReported_) {
        endReported_ = true;
        RunReport::Emit("replay_end", {{"mode", hide ? "hide" : "seek"}, {"seconds", std::round(d * 100.0f) / 100.0f}});
    }
}

void ReplayView::Update() {
    if (!isOpen()) return;
    if (!flow || !recorder || !stage_.active()) {
        Close();  // the level went away under the replay
        return;
    }
    // Unscaled time, because the stage has stopped game time: 5 seconds at speed 0.5 take 10 real
    // ones. played_ runs on past the end, which finished() needs for its hold.
    played_ += world().time().unscaledDeltaTime * playbackSpeed;
    Show();
}

// The stage restores nothing by itself when destroyed.
void ReplayView::OnDestroy() { stage_.Leave(); }
