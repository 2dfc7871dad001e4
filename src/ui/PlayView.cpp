/*
 * Builds the in-match display and keeps it in step with the match: joystick, clock, caught-count
 * row, countdown, and the marks that show where the seeker is. Create makes the elements on two
 * canvases and hands them to the component, which hides or shows them as the match moves through
 * its calls: OnGameStart resets the state, the countdown calls lead to OnFinishCountdown, which
 * reveals the top bar, and OnGameEnd hides it all again. SetTime and SetCount are fed from
 * outside, while Update follows the seeker by itself. The marks are placed from viewport
 * coordinates scaled by canvasSize_, which Start measures, so they need Start to have run.
 */
#include "ui/PlayView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "characters/Seeker.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ui.h"
#include "look/GameClips.h"
#include "ui/ScreenKit.h"

using namespace engine::ui;
namespace pal = screenkit::palette;

namespace {
constexpr int kSlots = 6;
// Above the start screen (10), below the result screens (20).
constexpr int kMarksSortOrder = 15;
constexpr float kRadToDeg = 57.29578f;
}  // namespace

PlayView& PlayView::Create(engine::World& world) {
    Canvas& canvas = CreateCanvas(world, "PlayView", 0);
    RectTransform& root = canvas.rectTransform();

    // The joystick covers the whole screen; its base rests in the lower third.
    Joystick& stick = CreateJoystick(root, "Joystick");
    if (stick.background) stick.background->anchoredPosition = {0, -560};
    CanvasGroup* stickLook = stick.background ? &stick.background->gameObject().AddComponent<CanvasGroup>() : nullptr;
    // Invisible rather than inactive, so the stick can still take a touch; Update raises the alpha
    // while it is held.
    if (stickLook) stickLook->alpha = 0.0f;

    // Top bar: the clock pill (top left, beside the coin display) and the caught-count row.
    RectTransform& top = CreateElement(root, "TopObject");
    top.SetAnchors({0, 1}, {1, 1});
    top.pivot = {0.5f, 1};
    top.sizeDelta = {0, 360};
    Image& clock = screenkit::Pill(top, "Clock", {0.1f, 0.14f, 0.3f, 0.6f}, {0, 1}, {340, -125}, {600, 110});
    clock.outlineWidth = 5;
    clock.outlineColor = {1, 1, 1, 0.7f};
    Image& dial = screenkit::Icon(clock.rectTransform(), "ClockIcon", ImageShape::Circle, {1, 1, 1, 1}, {0, 0.5f},
                                  {58, 0}, {76, 76});
    dial.ringThickness = 10;
    Image& hand = screenkit::Icon(dial.rectTransform(), "Hand", ImageShape::RoundedRectangle, {1, 1, 1, 1}, {0.5f, 0.5f},
                                  {0, 12}, {10, 30});
    hand.cornerRadius = 5;
    Image& barBack = screenkit::Pill(clock.rectTransform(), "TimeBarBack", {0.0f, 0.0f, 0.12f, 0.45f}, {0, 0.5f},
                                     {300, 0}, {330, 44});
    Image& bar = CreateImage(barBack.rectTransform(), "ImageTimeProgress", kTimerStart, ImageShape::RoundedRectangle);
    bar.rectTransform().Stretch(5, 5, 5, 5);
    // The back is 44 high and the bar is inset by 5 on each side, which leaves 34; a radius of 17
    // is half of that and gives round ends.
    bar.cornerRadius = 17;
    bar.type = ImageType::Filled;
    bar.raycastTarget = false;
    Text& time = screenkit::Label(clock.rectTransform(), "TextTime", "0:30", 62, {1, 0.5f}, {-75, 0}, {140, 90});
    time.outlineWidth = 5;

    std::vector<engine::Ref<Image>> icons;
    for (int i = 0; i < kSlots; ++i) {
        RectTransform& slot = CreateElement(top, "Count" + std::to_string(i));
        slot.SetAnchor({0.5f, 1});
        // Subtracting 2.5, the middle of the indices 0 to 5, centres the row: x runs from -325 to
        // 325 in steps of 130. Another slot count needs another middle.
        slot.anchoredPosition = {(i - 2.5f) * 130.0f, -275};
        slot.SetSize({104, 104});
        Image& icon = CreateImage(slot, "Icon", {0.86f, 0.9f, 0.98f, 1}, ImageShape::Circle);
        icon.rectTransform().Stretch();
        icon.outlineWidth = 7;
        icon.outlineColor = {1, 1, 1, 1};
        icon.shadowOffset = {0, -6};
        icon.raycastTarget = false;
        // Eyes: every slot is a little hider face.
        for (float side : {-1.0f, 1.0f}) {
            Image& eye = screenkit::Icon(icon.rectTransform(), "Eye", ImageShape::Circle, {0.16f, 0.2f, 0.36f, 0.85f},
                                         {0.5f, 0.5f}, {side * 18.0f, 8.0f}, {20, 24});
            (void)eye;
        }
        // Made after the icon, so it is child 1 of the slot. SetMinCaught finds the star by that
        // index, so a new child belongs after it.
        Image& mark = screenkit::Icon(slot, "Extra", ImageShape::Star, pal::kGold, {1, 1}, {-6, -6}, {52, 52});
        mark.outlineWidth = 4;
        mark.outlineColor = {1, 1, 1, 1};
        icons.emplace_back(&icon);
    }

    // Countdown panel: just below the middle of the screen, where the camera keeps the
    // player's character (its body rises from there) and above the tutorial's hint.
    RectTransform& countdownPanel = CreateElement(root, "Countdown");
    countdownPanel.pivot = {0.5f, 1};
    countdownPanel.SetSize({520, 360});
    countdownPanel.anchoredPosition = {0, -170};
    screenkit::Title(countdownPanel, "Ready", "GET READY!", 64, {0.5f, 1}, {0, -45}, {700, 90});
    // Behind the disc: the gold shock ring of the countdown's last step.
    Image& goRing = screenkit::Icon(countdownPanel, "GoRing", ImageShape::Circle, {1, 0.8f, 0.2f, 0}, {0.5f, 0},
                                    {0, 120}, {240, 240});
    goRing.raycastTarget = false;
    Image& disc = screenkit::Icon(countdownPanel, "Disc", ImageShape::Circle, {1, 1, 1, 0.92f}, {0.5f, 0}, {0, 120},
                                  {240, 240});
    disc.outlineWidth = 12;
    disc.outlineColor = pal::kSky;
    disc.shadowOffset = {0, -12};
    // Parented straight to the panel: the countdown and game-end methods show and hide the whole
    // panel through this text's parent.
    Text& countdown = screenkit::Ink(countdownPanel, "TextCountdown", "3", 180, {0.5f, 0}, {0, 120}, {240, 220});
    countdown.color = pal::kInk;
    countdown.autoShrink = false;

    // The seeker marks lie over the 3D view by screen position, so their canvas covers the
    // whole screen; it draws above the start screen's coin display.
    Canvas& marks = CreateCanvas(world, "PlayViewMarks", kMarksSortOrder);
    marks.fitsSafeArea = false;
    RectTransform& marksRoot = marks.rectTransform();

    // The arrow toward an off-screen seeker: the element sits on the screen edge and turns
    // toward the seeker; its arrow is drawn inside the edge.
    RectTransform& pointer = CreateElement(marksRoot, "SeekerPointer");
    pointer.SetSize({120, 120});
    Image& arrow = screenkit::Icon(pointer, "Arrow", ImageShape::Arrow, pal::kRed, {0.5f, 0.5f}, {-90, 0}, {110, 110});
    arrow.rectTransform().SetRotation(-90);  // the shape points up; the pointer's angle 0 is +x
    arrow.outlineWidth = 7;
    arrow.outlineColor = {1, 1, 1, 1};
    arrow.shadowOffset = {0, -6};
    RectTransform& mark = CreateElement(marksRoot, "SeekerHearMark");
    mark.SetSize({110, 110});
    Image& bubble = screenkit::Icon(mark, "Bubble", ImageShape::Circle, pal::kGold, {0.5f, 0.5f}, {0, 0}, {110, 110});
    bubble.outlineWidth = 7;
    bubble.outlineColor = {1, 1, 1, 1};
    bubble.shadowOffset = {0, -6};
    Text& bang = screenkit::Ink(bubble.rectTransform(), "Text", "!", 84, {0.5f, 0.5f}, {0, 2}, {100, 100});
    bang.color = pal::kRed;

    // A flash over the whole screen as the hunt starts.
    Image& huntFlash = CreateImage(root, "HuntFlash", {1, 1, 1, 0});
    huntFlash.rectTransform().Stretch();
    huntFlash.raycastTarget = false;
    huntFlash.gameObject().SetActive(false);

    auto sound = [&world](const char* name, const char* clip) -> engine::audio::AudioSource& {
        return engine::audio::AudioSource::AddWithClip(world.CreateObject(name), look::Clip(clip));
    };
    auto& tenSeconds = sound("AudioSource10s", look::clips::kTenSeconds);
    auto& tick = sound("AudioSourceCountdown", look::clips::kCountdownTick);
    auto& go = sound("AudioSourceCountdownGo", look::clips::kCountdownGo);
    auto& hunt = sound("AudioSourceHuntStart", look::clips::kHuntStart);

    // OnCreate hides the pointer and the hear mark and reads the first icon's colour through these
    // fields, so they are filled in by this callback and not after the component has been added.
    auto& view = canvas.gameObject().AddComponentWith<PlayView>([&](PlayView& v) {
        v.audioSource10s = &tenSeconds;
        v.audioSourceCountdown = &tick;
        v.audioSourceCountdownGo = &go;
        v.audioSourceHuntStart = &hunt;
        v.imageGoRing = &goRing;
        v.imageHuntFlash = &huntFlash;
        v.joystick = &stick;
        // Without a joystick background there is no group; joystickLook_ then stays empty and
        // Update skips it.
        if (stickLook) v.joystickLook_ = stickLook;
        v.topObject = &top.gameObject();
        v.imageTimeProgress = &bar;
        v.textTime = &time;
        v.textCountdown = &countdown;
        v.imagesCount = std::move(icons);
        v.seekerPointer = &pointer;
        v.seekerHearMark = &mark;
    });
    // The top bar waits for OnFinishCountdown and the panel for OnStartCountdown.
    top.gameObject().SetActive(false);
    countdownPanel.gameObject().SetActive(false);
    return view;
}

void PlayView::OnCreate() {
    if (seekerPointer) seekerPointer->gameObject().SetActive(false);
    if (seekerHearMark) seekerHearMark->gameObject().SetActive(false);
    const engine::Vec2 screen = UiSystem::Of(world()).screenSize();
    if (screen.y > 0.0f) aspectRatio_ = screen.x / screen.y;
    // Taken before SetCount can tint an icon, as this is the colour it restores. The slots are
    // built alike, so the first one speaks for the row.
    if (!imagesCount.empty() && imagesCount[0]) colorCountDefault_ = imagesCount[0]->color;
}

void PlayView::Start() {
    // The size of this display's own rectangle, the canvas it is the root of, in canvas units.
    if (auto* canvas = gameObject().GetComponent<Canvas>()) {
        const engine::Vec2 screen = UiSystem::Of(world()).screenSize();
        const float scale = canvas->ScaleFactorFor(screen);
        // Dividing the screen by the scale gives canvas units: 1080 x 1920 pixels at a scale of
        // 0.5 make 2160 x 3840. The whole screen is used because the marks' canvas ignores the
        // safe area. A scale of 0 falls back to the canvas's own size.
        canvasSize_ = scale > 0.0f ? screen / scale : canvas->size();
    } else if (auto* rt = gameObject().GetComponent<RectTransform>()) {
        canvasSize_ = rt->rect().size;
    }
}

void PlayView::OnGameStart(GameMode mode, float dur) {
    // Undoes the tint that SetTime gave the clock in the last ten seconds of an earlier match.
    if (imageTimeProgress) imageTimeProgress->color = kTimerStart;
    if (textTime) textTime->color = kTimerStart;
    duration_ = dur;
    isPlaying_ = true;
    currentMode_ = mode;
    // Each match starts unseen: the pointer appears only after the seeker was on screen in
    // this match, and the mark shows at the first hearing of this match.
    seekerVisiblePrevious_ = false;
    isSeekerHearing_ = false;
    if (seekerPointer) seekerPointer->gameObject().SetActive(false);
    if (seekerHearMark) seekerHearMark->gameObject().SetActive(false);
    screenkit::ReportScreen("PlayView");
}

void PlayView::OnGameEnd() {
    // Stops the seeker tracking in Update, which could otherwise show the marks again after they
    // are hidden below.
    isPlaying_ = false;
    if (textCountdown) textCountdown->transform().parent()->gameObject().SetActive(false);
    if (topObject) topObject->SetActive(false);
    if (seekerPointer) seekerPointer->gameObject().SetActive(false);
    if (seekerHearMark) seekerHearMark->gameObject().SetActive(false);
    // A match can be decided with seconds left on the clock, while this sound is still running.
    if (audioSource10s && audioSource10s->isPlaying()) audioSource10s->Stop();
}

void PlayView::SetMinCaught(int count) {
    for (size_t i = 0; i < imagesCount.size(); ++i) {
        if (!imagesCount[i]) continue;
        engine::Transform* slot = imagesCount[i]->transform().parent();
        // Stars the slots from index count on: with a count of 4, the fifth and sixth slots carry
        // one. The child count is checked first because a slot may lack the star.
        if (slot && slot->childCount() > 1) slot->GetChild(1).gameObject().SetActive(static_cast<int>(i) >= count);
    }
}

// Colours one slot, counted from 1, and leaves the others alone: SetCount(3, true) tints only the
// third icon, so a row fills through calls with 1, 2, 3 and so on. A flag of false gives that slot
// its default colour back. A count of 0 clears the row, and a count outside it is ignored.
void PlayView::SetCount(int count, bool flag) {
    if (count == 0) {
        for (auto& icon : imagesCount)
            if (icon) icon->color = colorCountDefault_;
        return;
    }
    if (count < 1 || count > static_cast<int>(imagesCount.size())) return;
    auto& icon = imagesCount[count - 1];
    if (!icon) return;
    icon->color = !flag ? colorCountDefault_ : currentMode_ == GameMode::Seek ? kCaughtSeek : kCaughtHide;
}

void PlayView::SetTime(float time) {
    // The bar moves on every call, while the text below changes only with the whole second. The
    // duration check avoids a division by zero before the first OnGameStart.
    if (imageTimeProgress && duration_ > 0.0f) imageTimeProgress->SetFillAmount(time / duration_);
    const int t = static_cast<int>(time);  // whole seconds, fraction dropped
    if (t == timeInSecond_) return;
    std::string text;
    if (t <= 9) {
        // Compares with the second shown before, so the sound and the tint come once, on the step
        // from above 9 to 9 or less: 10.0 shows 0:10, and 9.98 is cut to 9 and triggers them. This
        // is why timeInSecond_ is updated last.
        if (timeInSecond_ > 9) {  // the ten-second mark is being crossed
            if (audioSource10s) audioSource10s->Play();
            const engine::render::Color c = currentMode_ == GameMode::Seek ? kTenSecondsSeek : kTenSecondsHide;
            if (imageTimeProgress) imageTimeProgress->color = c;
            if (textTime) textTime->color = c;
        }
        text = "0:0" + std::to_string(t);
    } else {
        text = "0:" + std::to_string(t);
    }
    if (textTime) textTime->SetText(std::move(text));
    timeInSecond_ = t;
}

void PlayView::OnStartCountdown() {
    if (textCountdown) textCountdown->transform().parent()->gameObject().SetActive(true);
}

void PlayView::OnFinishCountdown() {
    if (topObject) topObject->SetActive(true);
    if (textCountdown) textCountdown->transform().parent()->gameObject().SetActive(false);
    // The hunt starts: a whistle and a short white flash.
    if (audioSourceHuntStart) audioSourceHuntStart->Play();
    if (engine::ui::Image* flash = imageHuntFlash.get()) {
        flash->gameObject().SetActive(true);
        flash->color.a = 0.55f;
        // The fade outlives this call, so its completion holds a handle and checks it instead of
        // trusting a raw pointer to an image that may be gone by then.
        engine::Ref<engine::ui::Image> ref(flash);
        engine::ui::Fade(*flash, 0.0f, 0.45f).OnComplete([ref] { if (ref) ref->gameObject().SetActive(false); });
    }
}

// Shows one step of the countdown. With anim the number pops to 1.5 times its size and settles in
// 0.35 s; the sound of the step plays either way. Without the text nothing happens, not even the
// sound.
void PlayView::SetCoutdownTime(int second, bool anim) {
    if (!textCountdown) return;
    textCountdown->SetText(std::to_string(second));
    if (anim) {
        engine::Transform& t = textCountdown->transform();
        t.SetLocalScale(engine::Vec3(1.5f));
        engine::tween::Scale(t, 1.0f, 0.35f).SetEase(engine::tween::Ease::OutQuad);
    }
    CountdownBeat(second);
}

void PlayView::CountdownBeat(int second) {
    if (second > 0) {
        if (audioSourceCountdown) audioSourceCountdown->Play();
        return;
    }
    // The last step: its own sound and a gold ring bursting out from behind the disc.
    if (audioSourceCountdownGo) audioSourceCountdownGo->Play();
    if (engine::ui::Image* ring = imageGoRing.get()) {
        ring->color.a = 0.9f;
        // An earlier countdown left the ring at scale 1.8, so it is put back to the disc's size
        // before it grows again.
        ring->rectTransform().SetScale({1.0f, 1.0f});
        engine::ui::RectTransform* rt = &ring->rectTransform();
        // Grows the ring from 240 to 432 units across while the fade below runs for the same 0.4
        // s. The lambdas use a raw pointer to the ring's rectangle, so the tween names the ring's
        // object as its target.
        engine::tween::To([rt] { return rt->scale().x; }, [rt](float v) { rt->SetScale({v, v}); }, 1.8f, 0.4f)
            .SetTarget(ring->gameObject());
        engine::ui::Fade(*ring, 0.0f, 0.4f);
    }
}

void PlayView::Update() {
    // The stick's base shows only while a finger holds it.
    if (joystickLook_) joystickLook_->alpha = joystick && joystick->touched() ? 1.0f : 0.0f;
    if (!isPlaying_) return;
    Seeker* s = seeker.get();
    engine::render::Camera* camera = cameraGameplay.get();
    if (!s || !camera) return;
    const engine::Vec3 position = s->transform().position();
    const bool hearing = s->state == Seeker::State::Hear;
    // The mark is projected from a point above the seeker's position, the pointer from the
    // position itself. While the seeker hears nothing, UpdateHearMark ignores the viewport point,
    // so a zero stands in and the projection is spared.
    UpdateHearMark(hearing, hearing ? camera->WorldToViewportPoint(position + engine::Vec3(0, kHearMarkHeight, 0))
                                    : engine::Vec3(0.0f));
    UpdateSeekerPointer(camera->WorldToViewportPoint(position));
}

// Switches the mark on or off only when the hearing state changes, and moves it on each frame of
// hearing. isSeekerHearing_ has to match the mark's active state, which is why OnGameStart resets
// both.
void PlayView::UpdateHearMark(bool hearing, engine::Vec3 viewport) {
    if (!seekerHearMark) return;
    if (!hearing) {
        if (isSeekerHearing_) {
            isSeekerHearing_ = false;
            seekerHearMark->gameObject().SetActive(false);
        }
        return;
    }
    if (!isSeekerHearing_) {
        isSeekerHearing_ = true;
        seekerHearMark->gameObject().SetActive(true);
    }
    // Kept above a banner along the bottom edge.
    const float lowest = -0.5f * canvasSize_.y + UiSystem::Of(world()).bottomSafeInset() + 0.5f * seekerHearMark->sizeDelta.y;
    // Anchored at the centre, the mark sits at 0 for viewport 0.5; on a canvas 1080 wide, viewport
    // x 0.75 becomes 270.
    seekerHearMark->SetAnchor({0.5f, 0.5f});
    seekerHearMark->anchoredPosition = {(viewport.x - 0.5f) * canvasSize_.x,
                                        std::max((viewport.y - 0.5f) * canvasSize_.y, lowest)};
}

// Places the pointer where the line from the screen's centre to the seeker crosses the edge. It
// becomes visible only on the step from on screen to off screen, so a seeker not yet seen in this
// match gets no pointer, although its place is still computed.
void PlayView::UpdateSeekerPointer(engine::Vec3 viewport) {
    if (!seekerPointer) return;
    const bool onScreen = viewport.x > kOnScreenMin && viewport.x < kOnScreenMax && viewport.y > kOnScreenMin &&
                          viewport.y < kOnScreenMax;
    if (onScreen) {
        if (!seekerVisiblePrevious_) {
            seekerVisiblePrevious_ = true;
            seekerPointer->gameObject().SetActive(false);
        }
        return;
    }
    if (seekerVisiblePrevious_) {
        seekerVisiblePrevious_ = false;
        seekerPointer->gameObject().SetActive(true);
    }
    const float cx = viewport.x - 0.5f;
    const float cy = viewport.y - 0.5f;
    const float x = cx * canvasSize_.x;
    const float y = cy * canvasSize_.y;
    const float angle = std::atan2(y, x);
    // Shrinks the pointer with the seeker's distance from the centre in viewport units: 0.5 gives
    // 2 / 2.5 = 0.8, and from about 0.56 on the lower limit of 0.75 holds.
    const float s = std::clamp(2.0f / (3.0f * std::sqrt(cx * cx + cy * cy) + 1.0f), 0.75f, 1.0f);
    float e, d;
    // A line flatter than the screen's diagonal leaves through a side, a steeper one through the
    // top or bottom. e / d then shrinks the offset to that edge: on 1080 x 1920, an offset of
    // (1080, 480) has ratio 2.25 against 0.5625, so e / d is 1080 / 2160 and the pointer lands at
    // (540, 240), on the right edge.
    if (aspectRatio_ < std::abs(x / y)) {  // a side edge (y = 0 gives infinity: a side too)
        e = canvasSize_.x;
        d = std::abs(2.0f * x);
    } else {
        e = canvasSize_.y;
        d = std::abs(2.0f * y);
    }
    // Not under a banner along the bottom edge.
    const float lowest = -0.5f * canvasSize_.y + UiSystem::Of(world()).bottomSafeInset();
    seekerPointer->SetAnchor({0.5f, 0.5f});
    seekerPointer->anchoredPosition = {x * e / d, std::max(y * e / d, lowest)};
    seekerPointer->transform().SetLocalScale({s, s, 1.0f});
    // The element's own +x points outward along the line to the seeker, so the arrow's offset of
    // -90 leads back into the screen. For a seeker straight above, the angle is 90 degrees and the
    // arrow hangs below the top edge.
    seekerPointer->SetRotation(angle * kRadToDeg);
}
