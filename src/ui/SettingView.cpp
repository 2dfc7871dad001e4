/*
 * Builds the settings dialog in code and keeps three switches in step with the key-value store and
 * the audio mixer. Create lays out the panel, hands the resulting objects to the view component
 * and binds the buttons. OnCreate then reads the stored values and sets volumes, tracks and knobs
 * to match. Afterwards a click travels through Press, which writes the store, starts the knob
 * slide, sets the volume and swaps the tracks. Open and Close go through the ad manager first, and
 * the dialog moves only in the callback it is given.
 */
#include "ui/SettingView.h"

#include "engine/audio/audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/ui.h"
#include "profile/StoreKeys.h"
#include "profile/UserData.h"
#include "services/AdManager.h"
#include "services/Tracker.h"
#include "ui/ScreenKit.h"

using namespace engine::ui;
using engine::render::colors::Hex;
using engine::Vec2;

namespace {

constexpr int kSortOrder = 40;
constexpr Vec2 kPanelSize{880, 1040};
constexpr Vec2 kTrackSize{250, 112};
constexpr float kKnobSize = 96;
// How far a knob's centre rests from the middle of the track: (250 - 96) / 2 - 8 = 69 units. The
// knob's edge then lies at 69 + 48 = 117, which leaves 8 units to the track's end at 125.
constexpr float kKnobTravel = (kTrackSize.x - kKnobSize) * 0.5f - 8;

enum class Symbol { Music, Sound, Vibrate };

// The white pictogram of a setting, drawn inside a circle of `size` units.
void BuildSymbol(RectTransform& parent, Symbol symbol, float size, engine::render::Color color) {
    // The shapes are laid out for a circle of 110 units and scaled by u, so positions, sizes,
    // corner radii and font sizes must all be multiplied by it. The badge of 112 units gives u of
    // about 1.02.
    const float u = size / 110.0f;
    // Places one shape with position and size in the unscaled 110-unit layout. The shapes ignore
    // the pointer because the pictogram is only decoration.
    auto part = [&](const char* name, ImageShape shape, Vec2 pos, Vec2 sz) -> Image& {
        Image& i = CreateImage(parent, name, color, shape);
        i.rectTransform().anchoredPosition = pos * u;
        i.rectTransform().SetSize(sz * u);
        i.raycastTarget = false;
        return i;
    };
    switch (symbol) {
        case Symbol::Music: {
            Text& t = CreateText(parent, "Note", "\u266B", 78 * u, color);
            t.rectTransform().SetSize(Vec2(size));
            t.rectTransform().anchoredPosition = Vec2(-2, 2) * u;
            break;
        }
        case Symbol::Sound: {
            part("Box", ImageShape::Rectangle, {-22, 0}, {16, 24});
            Text& cone = CreateText(parent, "Cone", "\u25C0", 52 * u, color);
            cone.rectTransform().SetSize(Vec2(size));
            cone.rectTransform().anchoredPosition = Vec2(-12, 2) * u;
            for (int i = 0; i < 2; ++i) {
                // The two waves are rings of 44 and 72 units round one centre, so they read as
                // arcs spreading from the same source.
                Image& arc = part(i ? "Wave2" : "Wave1", ImageShape::Circle, {0, 0}, Vec2(44 + 28 * i));
                arc.rectTransform().anchoredPosition = Vec2(-2, 0) * u;
                arc.ringThickness = 7 * u;
                arc.type = ImageType::Filled;
                arc.fillMethod = FillMethod::Radial360;
                arc.fillOrigin = static_cast<int>(FillOrigin::RadialRight);
                arc.fillAmount = 0.25f;
                // A fill of 0.25 is a 90 degree arc starting at the right-hand side; the turn by
                // half of that makes it straddle the horizontal, facing away from the cone.
                arc.rectTransform().SetRotation(45);
            }
            break;
        }
        case Symbol::Vibrate: {
            Image& phone = part("Phone", ImageShape::RoundedRectangle, {0, 0}, {36, 60});
            phone.cornerRadius = 8 * u;
            Image& screen = part("Screen", ImageShape::Rectangle, {0, 2}, {24, 40});
            screen.color = Hex(0x000000, 0.0f);
            screen.outlineWidth = 0;
            // Mirrors the same pair of bars to both sides of the phone: a 30-unit bar at 30 units
            // from the centre and a shorter one of 18 units at 42, so the shaking seems to fade
            // outwards.
            for (int side : {-1, 1}) {
                part("Buzz", ImageShape::RoundedRectangle, {side * 30.0f, 0}, {6, 30}).cornerRadius = 3 * u;
                part("Buzz", ImageShape::RoundedRectangle, {side * 42.0f, 0}, {6, 18}).cornerRadius = 3 * u;
            }
            break;
        }
    }
}

// Carries one row's objects from BuildRow to Create. The pointers are plain ones meant for use
// during construction; the view keeps its own Refs to the scene objects.
struct SwitchParts {
    engine::SceneObject* enabled;
    engine::SceneObject* disabled;
    engine::SceneObject* iconOn;
    engine::SceneObject* iconOff;
    Button* enabledButton;
    Button* disabledButton;
};

// One row of the dialog: a coloured pictogram, the setting's name and an on/off switch. The
// switch is two tracks (green "ON" shown while on, grey "OFF" while off; both press targets)
// and two knobs: the on knob rests at the right end, the off knob at the left end.
SwitchParts BuildRow(RectTransform& panel, const char* name, const char* label, Symbol symbol,
                     engine::render::Color tint, float y) {
    Image& row = CreateImage(panel, std::string("Row") + name, Hex(0x363d6e), ImageShape::RoundedRectangle);
    row.rectTransform().anchoredPosition = {0, y};
    row.rectTransform().SetSize({770, 170});
    row.cornerRadius = 40;
    // The row's backdrop takes no presses, which leaves the two tracks as its press targets.
    row.raycastTarget = false;

    Image& badge = CreateImage(row.rectTransform(), "Icon", tint, ImageShape::Circle);
    badge.rectTransform().SetAnchor({0, 0.5f});
    badge.rectTransform().anchoredPosition = {95, 0};
    badge.rectTransform().SetSize({112, 112});
    badge.outlineWidth = 5;
    badge.outlineColor = Hex(0xffffff, 0.85f);
    badge.shadowOffset = {0, -6};
    badge.raycastTarget = false;
    BuildSymbol(badge.rectTransform(), symbol, 112, Hex(0xffffff));

    Text& text = CreateText(row.rectTransform(), "Label", label, 54, Hex(0xffffff));
    text.rectTransform().SetAnchor({0, 0.5f});
    text.rectTransform().pivot = {0, 0.5f};
    text.rectTransform().anchoredPosition = {180, 0};
    // The label runs from 180 to 465 units from the row's left edge. The switch is centred at 770
    // - 165 = 605 and starts at 480, so 15 units stay free; autoShrink keeps a longer word inside
    // this width.
    text.rectTransform().SetSize({285, 100});
    text.horizontalAlign = HorizontalAlign::Left;
    text.autoShrink = true;
    text.shadowOffset = {0, -4};

    RectTransform& sw = CreateElement(row.rectTransform(), "Switch");
    sw.SetAnchor({1, 0.5f});
    sw.anchoredPosition = {-165, 0};
    sw.SetSize(kTrackSize);

    // Builds one of the two tracks. Both have the same size and place, so they lie on top of each
    // other and ShowState must keep just one of them active.
    auto track = [&](const char* trackName, const char* word, engine::render::Color color, float textX) -> Button& {
        Button& b = CreateButton(sw, trackName, word, color);
        RectTransform& rt = *b.gameObject().GetComponent<RectTransform>();
        rt.SetSize(kTrackSize);
        Image& img = *b.gameObject().GetComponent<Image>();
        img.cornerRadius = kTrackSize.y * 0.5f;
        img.shadowOffset = {0, -6};
        img.outlineWidth = 4;
        img.outlineColor = Hex(0x000000, 0.18f);
        b.pressedScale = 0.95f;
        if (Text* t = b.gameObject().GetComponentInChildren<Text>()) {
            t->fontSize = 40;
            t->rectTransform().SetAnchor({0.5f, 0.5f});
            t->rectTransform().anchoredPosition = {textX, 0};
            t->rectTransform().SetSize({120, 80});
        }
        return b;
    };
    // Each word is moved away from the end where its knob rests: "ON" sits about 38 units left of
    // the middle (69 * 0.55) because the on knob is at the right, and "OFF" is its mirror image.
    Button& on = track("ButtonEnabled", "ON", Hex(0x4cd964), -kKnobTravel * 0.55f);
    Button& off = track("ButtonDisabled", "OFF", Hex(0x8a90ad), kKnobTravel * 0.55f);

    auto knob = [&](const char* knobName, float x, const char* mark, engine::render::Color markColor) -> Image& {
        Image& k = CreateImage(sw, knobName, Hex(0xffffff), ImageShape::Circle);
        k.rectTransform().anchoredPosition = {x, 0};
        k.rectTransform().SetSize(Vec2(kKnobSize));
        k.shadowOffset = {0, -5};
        k.shadowColor = Hex(0x000000, 0.3f);
        // The knob lies over the track, so its image lets the pointer through; otherwise a press
        // on the knob would not reach the button underneath.
        k.raycastTarget = false;
        Text& m = CreateText(k.rectTransform(), "Mark", mark, 46, markColor);
        m.rectTransform().Stretch();
        return k;
    };
    // The knobs are created after the tracks, which makes them later siblings that draw on top.
    // Their start positions matter beyond layout: AnimateIcon uses each knob's resting place as
    // the target for the other.
    Image& iconOff = knob("IconOff", -kKnobTravel, "\u2715", Hex(0x8a90ad));
    Image& iconOn = knob("IconOn", kKnobTravel, "\u2714", Hex(0x34c759));
    return {&on.gameObject(), &off.gameObject(), &iconOn.gameObject(), &iconOff.gameObject(), &on, &off};
}

// Skips an empty reference, so a view with some of its parts unset still handles the rest.
void SetActive(engine::Ref<engine::SceneObject>& o, bool active) {
    if (o) o->SetActive(active);
}

}  // namespace

SettingView& SettingView::Create(engine::World& world) {
    dialog::Shell shell = dialog::BuildShell(world, "SettingView", kSortOrder, "SETTINGS", kPanelSize);
    RectTransform& panel = *shell.main;
    SwitchParts music = BuildRow(panel, "Music", "MUSIC", Symbol::Music, Hex(0xa66cff), 260);
    SwitchParts sound = BuildRow(panel, "Sound", "SOUND", Symbol::Sound, Hex(0xff9f43), 65);
    SwitchParts vibrate = BuildRow(panel, "Vibrate", "VIBRATION", Symbol::Vibrate, Hex(0x2ec4b6), -130);

    // The button's background is fully transparent, and its shadow and text outline are taken away
    // below, so that it looks like a text link while still being a button.
    Button& privacy = CreateButton(panel, "BtnPrivacyPolicy", "Privacy Policy", Hex(0xffffff, 0.0f));
    RectTransform& prt = *privacy.gameObject().GetComponent<RectTransform>();
    prt.anchoredPosition = {0, -300};
    prt.SetSize({520, 100});
    privacy.gameObject().GetComponent<Image>()->shadowOffset = {0, 0};
    if (Text* t = privacy.gameObject().GetComponentInChildren<Text>()) {
        t->fontSize = 46;
        t->color = Hex(0x8fb4ff);
        t->outlineWidth = 0;
    }
    Image& underline = CreateImage(prt, "Underline", Hex(0x8fb4ff), ImageShape::RoundedRectangle);
    underline.rectTransform().anchoredPosition = {0, -30};
    underline.rectTransform().SetSize({330, 5});
    underline.raycastTarget = false;
    Text& version = CreateText(panel, "Version", "Hide & Seek  v1.0", 34, Hex(0xffffff, 0.45f));
    version.rectTransform().SetAnchor({0.5f, 0});
    version.rectTransform().anchoredPosition = {0, 55};
    version.rectTransform().SetSize({600, 60});

    // The component goes on the canvas object and not on the dialog root, so hiding the dialog
    // does not deactivate the view itself. The references are filled in the initializer because
    // OnCreate works on them.
    SettingView& view = shell.canvas->gameObject().AddComponentWith<SettingView>([&](SettingView& v) {
        v.canvasGroup = shell.group;
        v.main = shell.main;
        v.dialogRoot = shell.dialog;
        v.buttonClose = shell.close;
        v.buttonMusicEnabled = music.enabled;
        v.buttonMusicDisabled = music.disabled;
        v.iconMusicOn = music.iconOn;
        v.iconMusicOff = music.iconOff;
        v.buttonSoundEnabled = sound.enabled;
        v.buttonSoundDisabled = sound.disabled;
        v.iconSoundOn = sound.iconOn;
        v.iconSoundOff = sound.iconOff;
        v.buttonVibrateEnabled = vibrate.enabled;
        v.buttonVibrateDisabled = vibrate.disabled;
        v.iconVibrateOn = vibrate.iconOn;
        v.iconVibrateOff = vibrate.iconOff;
    });
    engine::Ref<SettingView> self(&view);
    // Listeners hold a Ref and test it on each click, so a click that arrives after the view is
    // gone does nothing.
    auto bind = [self](Button* b, void (SettingView::*op)()) {
        b->onClick.AddListener([self, op] {
            if (self) (self.get()->*op)();
        });
    };
    bind(shell.close, &SettingView::Close);
    // Both tracks of a switch lead to the same method. Press derives the new state from the stored
    // value and not from the track that was hit, so the two cannot disagree.
    bind(music.enabledButton, &SettingView::ButtonMusicClicked);
    bind(music.disabledButton, &SettingView::ButtonMusicClicked);
    bind(sound.enabledButton, &SettingView::ButtonSoundClicked);
    bind(sound.disabledButton, &SettingView::ButtonSoundClicked);
    bind(vibrate.enabledButton, &SettingView::ButtonVibrationClicked);
    bind(vibrate.disabledButton, &SettingView::ButtonVibrationClicked);
    bind(&privacy, &SettingView::ButtonPrivacyPolicyClicked);
    shell.dialog->SetActive(false);
    return view;
}

SettingView::Switch SettingView::MusicSwitch() {
    // The struct points at the view's own Ref members, so a Switch must not outlive the view. It
    // is built afresh for each use and sees whatever the members hold at that moment.
    return {StoreKeys::music, "MusicVolume", &buttonMusicEnabled, &buttonMusicDisabled, &iconMusicOn, &iconMusicOff};
}
SettingView::Switch SettingView::SoundSwitch() {
    return {StoreKeys::sound, "EffectVolume", &buttonSoundEnabled, &buttonSoundDisabled, &iconSoundOn, &iconSoundOff};
}
SettingView::Switch SettingView::VibrateSwitch() {
    return {StoreKeys::vibrate, nullptr, &buttonVibrateEnabled, &buttonVibrateDisabled, &iconVibrateOn, &iconVibrateOff};
}

engine::audio::AudioMixer* SettingView::Mixer() {
    // Looks the world's mixer up on first use and keeps it; a mixer assigned to audioMixer
    // beforehand is left in place.
    if (!audioMixer) audioMixer = &engine::audio::AudioSystem::Of(world()).mixer();
    return audioMixer;
}

void SettingView::SetVolume(const char* parameter, bool on) {
    // The vibration switch has no mixer parameter and passes null here, which makes this a no-op
    // and lets Press treat all three switches alike.
    if (parameter) Mixer()->SetFloat(parameter, on ? kOnDecibels : kOffDecibels);
}

void SettingView::ShowState(const Switch& s, bool on) {
    // Changes the tracks only. The knobs are left out because after a press they swap at the end
    // of the slide, while the tracks swap at once; OnCreate, which has no slide, sets the knobs
    // itself.
    SetActive(*s.enabled, on);
    SetActive(*s.disabled, !on);
}

void SettingView::OnCreate() {
    auto& store = engine::store::DefaultStore();
    const bool musicOn = store.GetInt(StoreKeys::music, StoreDefaults::music) == 1;
    const bool soundOn = store.GetInt(StoreKeys::sound, StoreDefaults::sound) == 1;
    const bool vibrateOn = store.GetInt(StoreKeys::vibrate, StoreDefaults::vibrate) == 1;
    // The mixer is set at creation and not on first opening, so the stored choice applies even if
    // the player never opens the dialog.
    SetVolume("MusicVolume", musicOn);
    SetVolume("EffectVolume", soundOn);
    for (auto [s, on] : {std::pair{MusicSwitch(), musicOn}, std::pair{SoundSwitch(), soundOn}, std::pair{VibrateSwitch(), vibrateOn}}) {
        ShowState(s, on);
        SetActive(*s.iconOn, on);
        SetActive(*s.iconOff, !on);
    }
    // Prepared once here and used by Open each time the panel drops into place.
    if (main) snapPointMain = PanelSnapPoint(*main, 0, dialog::kDropHeight, false);
}

void SettingView::Open() {
    engine::Ref<SettingView> self(this);
    // The level is copied now, since the callbacks may run later; without a profile the events
    // report level 1.
    const int level = UserData::current ? UserData::current->level : 1;
    AdManager::Instance().ShowInterstitialAd(
        [self] {
            if (self && self->dialogRoot && self->canvasGroup) dialog::Appear(*self->dialogRoot, *self->canvasGroup, self->snapPointMain);
        },
        [level] { AppEventTracker::PushEvent_Force_Ads("ClosePopup", level, true); },
        [level] { AppEventTracker::PushEvent_Force_Ads("ClosePopup", level, false); });
    // Reported as soon as the opening is requested, without waiting for the ad callback that shows
    // the dialog.
    screenkit::ReportScreen("SettingView");
}

void SettingView::Close() {
    engine::Ref<SettingView> self(this);
    const int level = UserData::current ? UserData::current->level : 1;
    AdManager::Instance().ShowInterstitialAd(
        [self] {
            // The advertising events below do not depend on the view, so only this callback needs
            // the check that it still exists.
            if (!self) return;
            if (self->dialogRoot && self->canvasGroup) dialog::Disappear(*self->dialogRoot, *self->canvasGroup);
            // Runs even when the dialog's parts are missing, so whoever set CloseAction is still
            // told about the closing.
            if (self->CloseAction) self->CloseAction();
        },
        [level] { AppEventTracker::PushEvent_Force_Ads("ClosePopup", level, true); },
        [level] { AppEventTracker::PushEvent_Force_Ads("ClosePopup", level, false); });
}

bool SettingView::isOpen() const { return dialogRoot && dialogRoot->activeSelf(); }

void SettingView::ButtonMusicClicked() { Press(MusicSwitch()); }
void SettingView::ButtonSoundClicked() { Press(SoundSwitch()); }
void SettingView::ButtonVibrationClicked() { Press(VibrateSwitch()); }

void SettingView::Press(const Switch& s) {
    // Unscaled time keeps counting when the game's time scale is zero, so the switches still
    // respond while play is paused.
    const float now = static_cast<float>(world().time().unscaledTime);
    if (now - m_LastPressTime < m_PressDelay) return;
    // Only an accepted press moves the mark. With presses at 10.0, 10.3 and 10.6 s, the second is
    // dropped and the third counts, because it is measured from 10.0.
    m_LastPressTime = now;
    auto& store = engine::store::DefaultStore();
    // An absent key reads as 1, so the first press on a fresh profile stores 0 and turns the
    // setting off, in line with the track OnCreate showed.
    const int stored = store.GetInt(s.key, 1);
    const int value = stored != 1 ? 1 : 0;
    store.SetInt(s.key, value);
    AnimateIcon(s, value == 1);
    SetVolume(s.mixerParameter, value == 1);
    ShowState(s, value == 1);
}

void SettingView::AnimateIcon(const Switch& s, bool on) {
    // The visible knob is the one that travels. Turning on moves the off knob from -69 to 69,
    // where the hidden on knob is waiting to replace it.
    engine::SceneObject* moving = on ? s.iconOff->get() : s.iconOn->get();
    engine::SceneObject* other = on ? s.iconOn->get() : s.iconOff->get();
    if (!moving || !other) return;
    RectTransform* from = moving->GetComponent<RectTransform>();
    RectTransform* to = other->GetComponent<RectTransform>();
    if (!from || !to) return;
    // Both knobs share the switch as parent, so the other knob's anchored position is its
    // place in the world as well.
    const Vec2 home = from->anchoredPosition;
    engine::Ref<RectTransform> movingRef(from);
    engine::Ref<engine::SceneObject> otherRef(other);
    // At the end the travelled knob is put back home while being hidden and the other appears
    // where it stopped, so the swap shows no jump. Without the reset the next slide would start
    // and end at the same place. The Refs cover objects destroyed before the slide ends.
    AnchorPos(*from, to->anchoredPosition, kIconMoveSeconds).OnComplete([movingRef, otherRef, home] {
        if (movingRef) {
            movingRef->anchoredPosition = home;
            movingRef->gameObject().SetActive(false);
        }
        if (otherRef) otherRef->SetActive(true);
    });
}

void SettingView::ButtonPrivacyPolicyClicked() {
    auto& app = engine::platform::Application::Of(world());
    const std::string url = app.PrivacyPolicyUrl();
    // Without a configured address the press only leaves a warning in the log; nothing is opened.
    if (url.empty()) {
        engine::Log::Warn("SettingView: no privacy-policy address; set \"privacyPolicyUrl\" in the settings");
        return;
    }
    app.OpenURL(url);
}
