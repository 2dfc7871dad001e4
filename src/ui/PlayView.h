#pragma once
// PlayView: the in-match display: the countdown, the timer bar and text, the six caught-count
// icons, the joystick, the pointer toward an off-screen seeker and its hearing mark. The
// match driver calls every operation; this screen only shows.
//
//   PlayView& play = PlayView::Create(world);
//   play.OnGameStart(GameMode::Hide, 30); play.SetMinCaught(6);
//   play.OnStartCountdown(); play.SetCoutdownTime(3, false); ... play.OnFinishCountdown();
//   play.SetTime(12.5f); play.SetCount(1, true);
#include <vector>

#include "core/GameMode.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"

namespace engine { class SceneObject; class World; }
namespace engine::audio { class AudioSource; }
namespace engine::render { class Camera; }
namespace engine::ui { class Image; class Joystick; class RectTransform; class Text; }
class Seeker;

class PlayView : public engine::Component {
public:
    // Colours of a caught hider's icon and of the last ten seconds, by mode.
    static constexpr engine::render::Color kCaughtHide{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr engine::render::Color kCaughtSeek{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::render::Color kTenSecondsHide{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::render::Color kTenSecondsSeek{1.0f, 0.0f, 0.0f, 1.0f};

    engine::Ref<engine::audio::AudioSource> audioSource10s;
    engine::Ref<engine::ui::RectTransform> seekerPointer;
    engine::Ref<engine::ui::RectTransform> seekerHearMark;
    engine::Ref<engine::render::Camera> cameraGameplay;
    engine::Ref<engine::ui::Text> textTime;
    // Its parent object is the countdown panel.
    engine::Ref<engine::ui::Text> textCountdown;
    engine::Ref<engine::SceneObject> topObject;
    engine::Ref<engine::ui::Image> imageTimeProgress;
    engine::Ref<engine::ui::Joystick> joystick;
    // One icon per hider slot; each icon's parent holds a second child (index 1), the mark
    // of a slot beyond the catches needed.
    std::vector<engine::Ref<engine::ui::Image>> imagesCount;
    // The seeker of the current match (set at match start).
    engine::Ref<Seeker> seeker;

    static PlayView& Create(engine::World& world);

    // Timer bar and text white; remembers the mode and length; the display runs.
    void OnGameStart(GameMode mode, float dur);
    // Hides the countdown, the top bar, the pointer and the mark; stops the 10 s sound.
    void OnGameEnd();
    // The marks of the icons at index >= count are shown, the others hidden.
    void SetMinCaught(int count);
    // count 0 resets every icon; otherwise icon count-1 takes the mode's caught colour
    // (flag true, a catch) or the default colour (flag false, a release). 1 <= count <= icons.
    void SetCount(int count, bool flag);
    // The timer: fill = time / duration; "0:ss" text, the 10 s sound and colour once.
    void SetTime(float time);
    void OnStartCountdown();
    void OnFinishCountdown();
    // The countdown digit; with anim the text pops from scale 1.5 to 1 in 0.35 s (spelled so).
    void SetCoutdownTime(int second, bool anim);

    bool isPlaying() const { return isPlaying_; }
    GameMode currentMode() const { return currentMode_; }
    engine::render::Color colorCountDefault() const { return colorCountDefault_; }

    void OnCreate() override;

private:
    bool seekerVisiblePrevious_ = false;
    float duration_ = 0.0f;
    bool isPlaying_ = false;
    GameMode currentMode_ = GameMode::Hide;
    int timeInSecond_ = 0;
    engine::render::Color colorCountDefault_{1.0f, 1.0f, 1.0f, 1.0f};
};
