#pragma once
// PlayView: the in-match display: the countdown, the top bar with the clock bar and text and
// one caught-count icon per hider slot, the joystick, the arrow toward an off-screen seeker
// and the mark over a seeker that hears someone. The match driver calls every operation;
// this screen only shows.
//
// Per frame while a match runs: the hearing mark follows the seeker's head (3.5 units above
// it) while its state is Hear; the seeker pointer sits on the screen edge toward the seeker
// while the seeker is outside the viewport band (-0.1, 1.1) on either axis, and only after
// the seeker has been on screen once in this match.
//
// What it does not: read the joystick (the movement controller does) or count catches.
//
//   PlayView& play = PlayView::Create(world);
//   play.OnGameStart(GameMode::Hide, 30); play.SetMinCaught(6);
//   play.OnStartCountdown(); play.SetCoutdownTime(3, false); ... play.OnFinishCountdown();
//   play.SetTime(12.5f); play.SetCount(1, true);
#include <vector>

#include "core/GameMode.h"
#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "engine/render/Color.h"

namespace engine { class SceneObject; class World; }
namespace engine::audio { class AudioSource; }
namespace engine::render { class Camera; }
namespace engine::ui { class CanvasGroup; class Image; class Joystick; class RectTransform; class Text; }
class Seeker;

class PlayView : public engine::Component {
public:
    // Colours of a caught hider's icon and of the last ten seconds, by mode.
    static constexpr engine::render::Color kCaughtHide{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr engine::render::Color kCaughtSeek{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::render::Color kTenSecondsHide{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::render::Color kTenSecondsSeek{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr engine::render::Color kTimerStart{1.0f, 1.0f, 1.0f, 1.0f};
    // Units above the seeker's position where the hearing mark sits.
    static constexpr float kHearMarkHeight = 3.5f;
    // The viewport band (both axes) inside which the seeker counts as on screen (open).
    static constexpr float kOnScreenMin = -0.1f;
    static constexpr float kOnScreenMax = 1.1f;

    engine::Ref<engine::audio::AudioSource> audioSource10s;
    // The countdown's ticks, its last step and the start of the hunt (may be empty).
    engine::Ref<engine::audio::AudioSource> audioSourceCountdown;
    engine::Ref<engine::audio::AudioSource> audioSourceCountdownGo;
    engine::Ref<engine::audio::AudioSource> audioSourceHuntStart;
    // The last step's ring behind the countdown disc, and the flash as the hunt starts.
    engine::Ref<engine::ui::Image> imageGoRing;
    engine::Ref<engine::ui::Image> imageHuntFlash;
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

    // Timer bar and text white; remembers the mode and length; the display runs. A new match
    // starts with the pointer and the mark hidden and the seeker not yet seen.
    void OnGameStart(GameMode mode, float dur);
    // Hides the countdown, the top bar, the pointer and the mark; stops the 10 s sound.
    void OnGameEnd();
    // The marks of the icons at index >= count are shown, the others hidden.
    void SetMinCaught(int count);
    // count 0 resets every icon (flag ignored); otherwise icon count-1 takes the mode's
    // caught colour (flag true, a catch) or the default colour (flag false, a release).
    // A count above the number of icons does nothing.
    void SetCount(int count, bool flag);
    // The timer: fill = time / duration; text "0:ss" (seconds never become minutes: 75 s is
    // "0:75", 9 s "0:09"); crossing from 10 or more to 9 or less plays the 10 s sound once
    // and gives the bar and text the mode's ten-seconds colour. Text changes only when the
    // whole second changes.
    void SetTime(float time);
    void OnStartCountdown();
    void OnFinishCountdown();
    // The countdown digit; with anim the text pops from scale 1.5 to 1 in 0.35 s, out-quad
    // (spelled so).
    void SetCoutdownTime(int second, bool anim);

    // One step of the seeker pointer for the seeker's viewport point (x, y used; 0..1 across
    // the game camera from the lower-left). Called by the per-frame update.
    void UpdateSeekerPointer(engine::Vec3 viewport);
    // One step of the hearing mark: hearing = the seeker's state is Hear; viewport = its head.
    void UpdateHearMark(bool hearing, engine::Vec3 viewport);

    bool isPlaying() const { return isPlaying_; }
    GameMode currentMode() const { return currentMode_; }
    engine::render::Color colorCountDefault() const { return colorCountDefault_; }
    int timeInSecond() const { return timeInSecond_; }
    // Canvas units of the display (taken at its first frame) and screen width / height.
    engine::Vec2 canvasSize() const { return canvasSize_; }
    float aspectRatio() const { return aspectRatio_; }
    bool seekerVisiblePrevious() const { return seekerVisiblePrevious_; }

    void OnCreate() override;
    void Start() override;
    void Update() override;

private:
    // Ticks on 3, 2 and 1; on 0 the last step's sound and ring.
    void CountdownBeat(int second);
    engine::Ref<engine::ui::CanvasGroup> joystickLook_;  // on the stick's base
    bool seekerVisiblePrevious_ = false;
    engine::Vec2 canvasSize_{1080.0f, 1920.0f};
    float aspectRatio_ = 1080.0f / 1920.0f;
    bool isSeekerHearing_ = false;
    float duration_ = 0.0f;
    bool isPlaying_ = false;
    GameMode currentMode_ = GameMode::Hide;
    int timeInSecond_ = 0;
    engine::render::Color colorCountDefault_{1.0f, 1.0f, 1.0f, 1.0f};
};
