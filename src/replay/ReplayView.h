#pragma once
// ReplayView: the lose screen's "SEE HOW": the last kWindow seconds before the player was
// caught (Hide) or before the clock ran out (Seek), replayed at half speed on the level from
// the recorder's ring (never re-simulated), with a caption, a progress bar that marks the
// catch, and two buttons: replay again, and back to the lose screen (whose offers work as
// before). The scene side is a ReplayStage. While it is open game time is paused.
//
//   ReplayView& replay = ReplayView::Create(world);
//   replay.flow = &flow; replay.recorder = &recorder; replay.loseView = &lose;
//   lose.OnSeeHow = [&] { return replay.Open(); };
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "replay/ReplayStage.h"

namespace engine { class SceneObject; class World; }
namespace engine::ui { class Button; class Image; class Text; class RectTransform; }
class GameFlow;
class LoseView;
class ReplayRecorder;

class ReplayView : public engine::Component {
public:
    static constexpr float kWindow = 5.0f;          // game seconds replayed
    static constexpr float kPlaybackSpeed = 0.5f;   // replay seconds per real second
    static constexpr float kEndHold = 1.2f;         // replay seconds the last frame stays

    // Replay seconds per real second (tests and tools may hurry it).
    float playbackSpeed = kPlaybackSpeed;
    engine::Ref<GameFlow> flow;
    engine::Ref<ReplayRecorder> recorder;
    engine::Ref<LoseView> loseView;
    engine::Ref<engine::SceneObject> screen;
    engine::Ref<engine::ui::Button> buttonReplay;
    engine::Ref<engine::ui::Button> buttonBack;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> caughtText;
    engine::Ref<engine::ui::RectTransform> progressFill;

    static ReplayView& Create(engine::World& world);

    // Starts the replay of the recorder's last decided match; false (nothing opens) when
    // there is none.
    bool Open();
    // Stops it and puts the level back as it was; the lose screen stays closed.
    void Close();
    bool isOpen() const;
    // The playback reached the end and held it.
    bool finished() const { return isOpen() && played_ >= duration() + kEndHold; }
    // Game time of the match shown now, and the stretch replayed.
    float playbackTime() const { return start_ + std::min(played_, duration()); }
    float startTime() const { return start_; }
    float endTime() const { return end_; }

    void ReplayButtonClicked();
    void BackButtonClicked();

    void Update() override;
    void OnDestroy() override;

private:
    float duration() const { return end_ - start_; }
    void Show();

    ReplayStage stage_;
    float start_ = 0.0f, end_ = 0.0f;
    float played_ = 0.0f;  // replay seconds since the start
    bool endReported_ = false;
};
