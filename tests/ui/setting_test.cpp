// The settings dialog: stored switches at creation, presses, the press delay, the knob
// animation, the mixer, the privacy link and the dialog's appearance.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TestWorld.h"
#include "engine/audio/audio.h"
#include "engine/platform/Application.h"
#include "engine/ui/ui.h"
#include "profile/StoreKeys.h"
#include "profile/UserData.h"
#include "ui/SettingView.h"

namespace {

using engine::Vec2;

// Builds the settings dialog from switches stored beforehand and checks the three places a press
// can reach: the store, the mixer volumes and the visible buttons and knobs. Make writes the
// stored values, creates the view and runs one second, so that the first press is not refused by
// the delay. The helpers music(), sound() and vibrate() turn each switch's four objects into a
// short string that is compared with kOn or kOff.
class SettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.world.MakeCurrent();
        UserData::Load(true);
    }
    // Stores the given switches (nullopt: absent), then builds the dialog and runs past the
    // first half second (presses are compared with the time of the last accepted one, 0 at
    // first).
    SettingView& Make(std::optional<int> music = {}, std::optional<int> sound = {}, std::optional<int> vibrate = {}) {
        // An absent value leaves the key unwritten, so the dialog takes its own default as on a
        // first launch. The keys must be stored before Create, which reads them.
        if (music) t.store->SetInt(StoreKeys::music, *music);
        if (sound) t.store->SetInt(StoreKeys::sound, *sound);
        if (vibrate) t.store->SetInt(StoreKeys::vibrate, *vibrate);
        view = &SettingView::Create(t.world);
        t.RunFor(1.0);
        return *view;
    }
    float db(const char* parameter) {
        // Starts at a value that no test expects, so a parameter that is not found cannot pass for
        // 0 or -80 dB.
        float v = 99;
        engine::audio::AudioSystem::Of(t.world).mixer().GetFloat(parameter, v);
        return v;
    }
    // Which of the switch's four objects are shown: enabled, disabled, on icon, off icon.
    std::string shown(engine::Ref<engine::SceneObject> e, engine::Ref<engine::SceneObject> d,
                      engine::Ref<engine::SceneObject> on, engine::Ref<engine::SceneObject> off) {
        std::string s;
        for (auto* o : {e.get(), d.get(), on.get(), off.get()}) s += o->activeSelf() ? '1' : '0';
        return s;
    }
    std::string music() { return shown(view->buttonMusicEnabled, view->buttonMusicDisabled, view->iconMusicOn, view->iconMusicOff); }
    std::string sound() { return shown(view->buttonSoundEnabled, view->buttonSoundDisabled, view->iconSoundOn, view->iconSoundOff); }
    std::string vibrate() {
        return shown(view->buttonVibrateEnabled, view->buttonVibrateDisabled, view->iconVibrateOn, view->iconVibrateOff);
    }

    TestWorld t;
    SettingView* view = nullptr;
};

constexpr const char* kOn = "1010";   // enabled button and on icon
constexpr const char* kOff = "0101";  // disabled button and off icon

TEST_F(SettingTest, TheStoredSwitchesSetTheMixerAndTheControlsWhenTheDialogIsCreated) {
    struct Case {
        const char* name;
        std::optional<int> music, sound, vibrate;
        const char *musicShown, *soundShown, *vibrateShown;
        float musicDb, effectDb;
    };
    const Case cases[] = {
        {"first launch", {}, {}, {}, kOn, kOn, kOn, 0.0f, 0.0f},
        {"music off, sound on", 0, 1, 1, kOff, kOn, kOn, -80.0f, 0.0f},
        {"a stored 2 counts as off", 2, 2, 2, kOff, kOff, kOff, -80.0f, -80.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the keys of the previous case, since Make does not clear a switch that is passed
        // as absent.
        t.store->DeleteAll();
        Make(c.music, c.sound, c.vibrate);
        EXPECT_EQ(music(), c.musicShown);
        EXPECT_EQ(sound(), c.soundShown);
        EXPECT_EQ(vibrate(), c.vibrateShown);
        EXPECT_FLOAT_EQ(db("MusicVolume"), c.musicDb);
        EXPECT_FLOAT_EQ(db("EffectVolume"), c.effectDb);
        // The next case creates its own dialog, so this one is removed first and a frame is run.
        engine::World::Current().Destroy(view->gameObject());
        t.Step();
    }
}

TEST_F(SettingTest, APressOnAStoredTwoTurnsTheSwitchOn) {
    Make(1, 2, 1);
    // Only 1 counts as on. A stored 2 is therefore off, and the press must store 1 and bring the
    // volume back to 0 dB.
    view->ButtonSoundClicked();
    EXPECT_EQ(t.store->GetInt(StoreKeys::sound), 1);
    EXPECT_FLOAT_EQ(db("EffectVolume"), 0.0f);
    EXPECT_TRUE(view->buttonSoundEnabled->activeSelf());
    EXPECT_FALSE(view->buttonSoundDisabled->activeSelf());
}

TEST_F(SettingTest, PressesLessThanHalfASecondAfterTheLastAcceptedOneAreIgnored) {
    Make();
    view->ButtonMusicClicked();
    // The fallback of 1 means an unwritten key reads as on, so a 0 here can only come from the
    // press having been stored.
    EXPECT_EQ(t.store->GetInt(StoreKeys::music, 1), 0);
    EXPECT_FLOAT_EQ(db("MusicVolume"), -80.0f);

    t.RunFor(0.3);
    // The delay is shared by the three switches: the music press 0.3 s ago blocks the sound switch
    // as well.
    view->ButtonSoundClicked();  // another switch, 0.3 s later
    EXPECT_EQ(t.store->GetInt(StoreKeys::sound, 1), 1) << "ignored";
    EXPECT_FLOAT_EQ(db("EffectVolume"), 0.0f);

    t.RunFor(0.25);  // 0.55 s after the accepted press
    // Accepted although the ignored press was just 0.25 s ago, so an ignored press does not
    // restart the delay. The accepted one does, which blocks the vibration press in the same
    // frame.
    view->ButtonSoundClicked();
    EXPECT_EQ(t.store->GetInt(StoreKeys::sound, 1), 0);
    view->ButtonVibrationClicked();  // the same frame
    EXPECT_EQ(t.store->GetInt(StoreKeys::vibrate, 1), 1) << "ignored";

    t.RunFor(0.55);
    view->ButtonVibrationClicked();
    EXPECT_EQ(t.store->GetInt(StoreKeys::vibrate, 1), 0);
    EXPECT_FLOAT_EQ(db("MusicVolume"), -80.0f) << "vibration touches no volume";
    EXPECT_FLOAT_EQ(db("EffectVolume"), -80.0f);
}

TEST_F(SettingTest, TheVisibleKnobSlidesToTheOtherKnobsPlaceThenTheyTradePlaces) {
    Make();
    auto& onKnob = engine::ui::RectOf(*view->iconMusicOn);
    auto& offKnob = engine::ui::RectOf(*view->iconMusicOff);
    // Both home places are copied before the press, because the knob's own position changes while
    // it slides.
    const Vec2 onHome = onKnob.anchoredPosition, offHome = offKnob.anchoredPosition;
    view->ButtonMusicClicked();  // to off: the on knob travels
    EXPECT_TRUE(view->buttonMusicDisabled->activeSelf()) << "the buttons change at once";
    // Partway through the slide the on knob is still the visible one and lies between the two
    // homes. By 0.55 s the slide is over and the icons have been swapped.
    t.RunFor(0.25);
    EXPECT_TRUE(view->iconMusicOn->activeSelf());
    EXPECT_LT(onKnob.anchoredPosition.x, onHome.x);
    EXPECT_GT(onKnob.anchoredPosition.x, offHome.x);
    t.RunFor(0.3);
    EXPECT_EQ(music(), kOff);
    EXPECT_EQ(onKnob.anchoredPosition, onHome) << "put back at its own place";
    EXPECT_EQ(offKnob.anchoredPosition, offHome);
}

TEST_F(SettingTest, ThePrivacyLinkOpensTheConfiguredAddress) {
    Make();
    auto& app = engine::platform::Application::Of(t.world);
    engine::platform::Settings settings;
    // The address is set after the dialog was built, so the press must read it from the current
    // settings rather than from a value kept at creation.
    settings.Set("privacyPolicyUrl", "https://hideseek.example.com/privacy");
    settings.Set("openUrlAllowedHosts", "hideseek.example.com");
    app.SetSettings(settings);
    std::string opened;
    app.SetUrlOpener([&](const std::string& url) {
        opened = url;
        return true;
    });
    view->ButtonPrivacyPolicyClicked();
    EXPECT_EQ(opened, "https://hideseek.example.com/privacy");
}

TEST_F(SettingTest, TheDialogFadesInWithItsPanelDroppingAndFadesOutBeforeHiding) {
    Make();
    int closed = 0;
    view->CloseAction = [&] { ++closed; };
    // Taken before Open, which moves the panel at once, so that both the raised start and the
    // final place can be compared with it.
    const Vec2 home = view->main->anchoredPosition;
    EXPECT_FALSE(view->isOpen());
    view->Open();
    EXPECT_TRUE(view->isOpen());
    EXPECT_EQ(view->main->anchoredPosition, home + Vec2(0, 200)) << "starts 200 units above";
    t.Step();
    EXPECT_GT(view->canvasGroup->alpha, 0.0f);
    EXPECT_LT(view->canvasGroup->alpha, 1.0f);
    // The drop and the fade have different lengths: the panel is in place after about 0.2 s while
    // the alpha is still rising, and it reaches 1 by about 0.5 s.
    t.RunFor(0.2);
    EXPECT_EQ(view->main->anchoredPosition, home) << "dropped into place in 0.2 s";
    EXPECT_LT(view->canvasGroup->alpha, 1.0f);
    t.RunFor(0.3);
    EXPECT_FLOAT_EQ(view->canvasGroup->alpha, 1.0f);

    view->Close();
    EXPECT_EQ(closed, 1) << "the close action runs as the fade starts";
    // The dialog still counts as open 0.3 s into the fade and is hidden by 0.45 s, although the
    // close action has already run.
    t.RunFor(0.3);
    EXPECT_TRUE(view->isOpen());
    EXPECT_GT(view->canvasGroup->alpha, 0.0f);
    t.RunFor(0.15);
    EXPECT_FALSE(view->isOpen());
}

}  // namespace
