#pragma once
// SettingView: the settings dialog: music, sound and vibration switches and the
// privacy-policy link.
//
// What it does
//   - When created it reads the stored switches "music", "sound", "vibrate" (StoreKeys; 1 is
//     on, anything else off, absent is 1), sets the mixer's "MusicVolume" / "EffectVolume"
//     to 0 dB (on) or -80 dB (off) and shows each switch's buttons and icons for its state.
//   - Open / Close give the ad manager the chance of an interstitial first (a "ClosePopup"
//     advertising event tells whether one was shown), then the dialog fades in with its
//     panel dropping into place, or fades out (CloseAction runs as the fade starts).
//   - A switch press flips the stored value (a stored 2 counts as off, so the press turns it
//     on), slides the knob icon across in 0.5 s, swaps the buttons and, for music and sound,
//     sets the mixer at once. Presses less than 0.5 s of real time after the last accepted
//     one (of any switch) are ignored. Values are stored at once (flushed with the next
//     profile save).
//   - ButtonPrivacyPolicyClicked opens the privacy-policy address (the application setting
//     "privacyPolicyUrl") through Application::OpenURL and its allow-list.
// What it does not: vibrate (nothing else reads "vibrate"), flush the store.
//
//   SettingView& settings = SettingView::Create(world);
//   startView.buttonSetting->onClick.AddListener([&] { settings.Open(); });
//   settings.ButtonMusicClicked();            // music off: "MusicVolume" -80 dB, "music" = 0
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/PanelSnapPoint.h"

namespace engine { class SceneObject; class World; }
namespace engine::audio { class AudioMixer; }
namespace engine::ui { class Button; class CanvasGroup; class RectTransform; }

class SettingView : public engine::Component {
public:
    // Exposes "MusicVolume" and "EffectVolume" (dB); the world's mixer when left empty.
    // Owned by the world's AudioSystem, which outlives the dialog.
    engine::audio::AudioMixer* audioMixer = nullptr;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    // The dialog panel (it drops into place when the dialog appears).
    engine::Ref<engine::ui::RectTransform> main;
    // Run as the dialog closes (when its fade starts); nothing in the game sets it.
    std::function<void()> CloseAction;
    // Per switch: the press targets shown for on / off, and the knob icons for on / off.
    engine::Ref<engine::SceneObject> buttonMusicEnabled;
    engine::Ref<engine::SceneObject> buttonMusicDisabled;
    engine::Ref<engine::SceneObject> iconMusicOn;
    engine::Ref<engine::SceneObject> iconMusicOff;
    engine::Ref<engine::SceneObject> buttonSoundEnabled;
    engine::Ref<engine::SceneObject> buttonSoundDisabled;
    engine::Ref<engine::SceneObject> iconSoundOn;
    engine::Ref<engine::SceneObject> iconSoundOff;
    engine::Ref<engine::SceneObject> buttonVibrateEnabled;
    engine::Ref<engine::SceneObject> buttonVibrateDisabled;
    engine::Ref<engine::SceneObject> iconVibrateOn;
    engine::Ref<engine::SceneObject> iconVibrateOff;

    // Volumes the switches give the mixer (dB).
    static constexpr float kOnDecibels = 0.0f;
    static constexpr float kOffDecibels = -80.0f;
    // Seconds the knob takes to slide across.
    static constexpr float kIconMoveSeconds = 0.5f;

    // Builds the dialog (hidden) on its own canvas, sort order 40, with its controls bound.
    static SettingView& Create(engine::World& world);

    void Open();
    void Close();
    void ButtonMusicClicked();
    void ButtonSoundClicked();
    void ButtonVibrationClicked();
    void ButtonPrivacyPolicyClicked();

    // The dialog is shown (appearing, shown or disappearing).
    bool isOpen() const;
    // The dialog's root (hidden while closed) and its close button.
    engine::Ref<engine::SceneObject> dialogRoot;
    engine::Ref<engine::ui::Button> buttonClose;

    void OnCreate() override;

private:
    struct Switch {
        const char* key;
        const char* mixerParameter;  // nullptr: no volume (vibration)
        engine::Ref<engine::SceneObject>* enabled;
        engine::Ref<engine::SceneObject>* disabled;
        engine::Ref<engine::SceneObject>* iconOn;
        engine::Ref<engine::SceneObject>* iconOff;
    };
    Switch MusicSwitch();
    Switch SoundSwitch();
    Switch VibrateSwitch();
    void Press(const Switch& s);
    void ShowState(const Switch& s, bool on);
    void AnimateIcon(const Switch& s, bool on);
    void SetVolume(const char* parameter, bool on);
    engine::audio::AudioMixer* Mixer();

    PanelSnapPoint snapPointMain;
    float m_LastPressTime = 0.0f;
    float m_PressDelay = 0.5f;
};
