#include "ui/PlayView.h"

#include <string>

#include "characters/Seeker.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ui.h"
#include "ui/ScreenKit.h"

using namespace engine::ui;
namespace pal = screenkit::palette;

PlayView& PlayView::Create(engine::World& world) {
    Canvas& canvas = CreateCanvas(world, "PlayView", 0);
    RectTransform& root = canvas.rectTransform();

    Joystick& stick = CreateJoystick(root, "Joystick");

    // Top bar: timer and caught-count icons.
    RectTransform& top = CreateElement(root, "TopObject");
    top.SetAnchors({0, 1}, {1, 1});
    top.pivot = {0.5f, 1};
    top.sizeDelta = {0, 330};
    Image& barBack = CreateImage(top, "TimeBarBack", pal::kPanel, ImageShape::RoundedRectangle);
    barBack.rectTransform().SetAnchor({0.5f, 1});
    barBack.rectTransform().anchoredPosition = {0, -90};
    barBack.rectTransform().SetSize({700, 60});
    barBack.raycastTarget = false;
    Image& bar = CreateImage(barBack.rectTransform(), "ImageTimeProgress", {1, 1, 1, 1}, ImageShape::RoundedRectangle);
    bar.rectTransform().Stretch(6, 6, 6, 6);
    bar.type = ImageType::Filled;
    bar.raycastTarget = false;
    Text& time = screenkit::Label(top, "TextTime", "0:30", 70, {0.5f, 1}, {0, -170}, {400, 100});
    std::vector<engine::Ref<Image>> icons;
    for (int i = 0; i < 6; ++i) {
        RectTransform& slot = CreateElement(top, "Count" + std::to_string(i));
        slot.SetAnchor({0.5f, 1});
        slot.anchoredPosition = {(i - 2.5f) * 110.0f, -270};
        slot.SetSize({90, 90});
        Image& icon = CreateImage(slot, "Icon", {0.85f, 0.85f, 0.9f, 1}, ImageShape::Circle);
        icon.rectTransform().Stretch();
        icon.raycastTarget = false;
        Image& mark = CreateImage(slot, "Extra", {0, 0, 0, 0.45f}, ImageShape::Circle);
        mark.rectTransform().Stretch(20, 20, 20, 20);
        mark.raycastTarget = false;
        icons.emplace_back(&icon);
    }

    // Countdown panel.
    RectTransform& countdownPanel = CreateElement(root, "Countdown");
    countdownPanel.SetSize({500, 500});
    Text& countdown = screenkit::Label(countdownPanel, "TextCountdown", "3", 320, {0.5f, 0.5f}, {0, 0}, {500, 500});

    Image& pointer = CreateImage(root, "SeekerPointer", {1, 0.3f, 0.3f, 1}, ImageShape::Arrow);
    pointer.rectTransform().SetSize({110, 110});
    pointer.raycastTarget = false;
    Image& mark = CreateImage(root, "SeekerHearMark", pal::kGold, ImageShape::Star);
    mark.rectTransform().SetSize({90, 90});
    mark.raycastTarget = false;

    auto& view = canvas.gameObject().AddComponentWith<PlayView>([&](PlayView& v) {
        v.joystick = &stick;
        v.topObject = &top.gameObject();
        v.imageTimeProgress = &bar;
        v.textTime = &time;
        v.textCountdown = &countdown;
        v.imagesCount = std::move(icons);
        v.seekerPointer = &pointer.rectTransform();
        v.seekerHearMark = &mark.rectTransform();
    });
    top.gameObject().SetActive(false);
    countdownPanel.gameObject().SetActive(false);
    return view;
}

void PlayView::OnCreate() {
    if (seekerPointer) seekerPointer->gameObject().SetActive(false);
    if (seekerHearMark) seekerHearMark->gameObject().SetActive(false);
    if (!imagesCount.empty() && imagesCount[0]) colorCountDefault_ = imagesCount[0]->color;
}

void PlayView::OnGameStart(GameMode mode, float dur) {
    if (imageTimeProgress) imageTimeProgress->color = {1, 1, 1, 1};
    if (textTime) textTime->color = {1, 1, 1, 1};
    duration_ = dur;
    isPlaying_ = true;
    currentMode_ = mode;
    seekerVisiblePrevious_ = false;
}

void PlayView::OnGameEnd() {
    isPlaying_ = false;
    if (textCountdown) textCountdown->gameObject().transform().parent()->gameObject().SetActive(false);
    if (topObject) topObject->SetActive(false);
    if (seekerPointer) seekerPointer->gameObject().SetActive(false);
    if (seekerHearMark) seekerHearMark->gameObject().SetActive(false);
    if (audioSource10s && audioSource10s->isPlaying()) audioSource10s->Stop();
}

void PlayView::SetMinCaught(int count) {
    for (size_t i = 0; i < imagesCount.size(); ++i) {
        if (!imagesCount[i]) continue;
        engine::Transform* slot = imagesCount[i]->transform().parent();
        if (slot && slot->childCount() > 1) slot->GetChild(1).gameObject().SetActive(static_cast<int>(i) >= count);
    }
}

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
    if (imageTimeProgress && duration_ > 0.0f) imageTimeProgress->SetFillAmount(time / duration_);
    int t = static_cast<int>(time);
    if (t == timeInSecond_) return;
    std::string text;
    if (t <= 9) {
        if (timeInSecond_ > 9) {
            if (audioSource10s) audioSource10s->Play();
            engine::render::Color c = currentMode_ == GameMode::Seek ? kTenSecondsSeek : kTenSecondsHide;
            if (imageTimeProgress) imageTimeProgress->color = c;
            if (textTime) textTime->color = c;
        }
        text = "0:0" + std::to_string(t);
    } else {
        text = "0:" + std::to_string(t);
    }
    if (textTime) textTime->SetText(text);
    timeInSecond_ = t;
}

void PlayView::OnStartCountdown() {
    if (textCountdown) textCountdown->transform().parent()->gameObject().SetActive(true);
}

void PlayView::OnFinishCountdown() {
    if (topObject) topObject->SetActive(true);
    if (textCountdown) textCountdown->transform().parent()->gameObject().SetActive(false);
}

void PlayView::SetCoutdownTime(int second, bool anim) {
    if (!textCountdown) return;
    textCountdown->SetText(std::to_string(second));
    if (anim) {
        engine::Transform& t = textCountdown->transform();
        t.SetLocalScale(engine::Vec3(1.5f));
        engine::tween::Scale(t, 1.0f, 0.35f).SetEase(engine::tween::Ease::OutQuad);
    }
}
