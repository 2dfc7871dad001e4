/*
 * Builds a hidden glow, a ring of stars and a sound source once, then reuses them for each burst.
 * Playing shows the root object, cancels what is left of an earlier run, resets the glow and
 * stars, and starts their tweens together. Each tween is targeted at the root object, so a single
 * kill reaches them all. A separate timer tween hides the root at the end, which is also what the
 * playing state is read from.
 */
#include "ui/UnlockBurst.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Color.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ui.h"
#include "look/GameClips.h"

using namespace engine::ui;
using engine::render::colors::Hex;
using engine::Vec2;

UnlockBurst& UnlockBurst::Create(RectTransform& parent, float reach) {
    RectTransform& root = CreateElement(parent, "UnlockBurst");
    root.SetSize(Vec2(reach));
    Image& glow = CreateImage(root, "Glow", Hex(0xffe066), ImageShape::Circle);
    glow.rectTransform().SetSize(Vec2(reach));
    glow.raycastTarget = false;
    auto& burst = root.gameObject().AddComponent<UnlockBurst>();
    burst.reach_ = reach;
    burst.glow = &glow;
    for (int i = 0; i < kStars; ++i) {
        Image& star = CreateImage(root, "Star", i % 2 ? Hex(0xffc83d) : Hex(0xffffff), ImageShape::Star);
        star.rectTransform().SetSize(Vec2(i % 2 ? 84.0f : 64.0f));
        star.shadowOffset = {0, -5};
        star.shadowColor = Hex(0x5a3fc0, 0.35f);
        star.raycastTarget = false;
        burst.stars.emplace_back(&star);
    }
    auto& sound = engine::audio::AudioSource::AddWithClip(root.gameObject(), look::Clip(look::clips::kUnlock));
    burst.sound = &sound;
    root.gameObject().SetActive(false);
    return burst;
}

void UnlockBurst::Play() {
    gameObject().SetActive(true);
    // Must come before the new tweens: a leftover timer from an earlier run would hide the
    // restarted burst too soon.
    engine::tween::KillTweensOf(gameObject());
    engine::Ref<UnlockBurst> self(this);
    // The whole burst's clock: it hides the burst when done.
    engine::tween::To([] { return 0.0f; }, [](float) {}, 1.0f, kSeconds)
        .SetTarget(gameObject())
        .OnComplete([self] { if (self) self->gameObject().SetActive(false); });
    if (Image* g = glow.get()) {
        // The previous run faded this to 0, so it has to be set again.
        g->color.a = 0.85f;
        RectTransform& rt = g->rectTransform();
        rt.SetScale({0.8f, 0.8f});
        Scale(rt, 1.15f, kSeconds).SetEase(engine::tween::Ease::OutCubic).SetTarget(gameObject());
        Fade(*g, 0.0f, kSeconds).SetEase(engine::tween::Ease::InQuad).SetTarget(gameObject());
    }
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        Image* s = stars[i].get();
        if (!s) continue;
        // Odd stars are turned half a step further: with 12 stars, star 1 points to 45 degrees and
        // star 2 to 60.
        const float angle =
            engine::math::kTwoPi * (static_cast<float>(i) + 0.5f * (i % 2)) / static_cast<float>(stars.size());
        // With a reach of 620, odd stars stop about 384 units out and even ones about 322.
        const float distance = reach_ * (i % 2 ? 0.62f : 0.52f);
        RectTransform& rt = s->rectTransform();
        rt.anchoredPosition = {0, 0};
        rt.SetScale({1.0f, 1.0f});
        s->color.a = 1.0f;
        // Travel ends at 0.56 s, while shrinking and fading go on to 0.7 s.
        AnchorPos(rt, {std::cos(angle) * distance, std::sin(angle) * distance}, kSeconds * 0.8f)
            .SetEase(engine::tween::Ease::OutCubic)
            .SetTarget(gameObject());
        Scale(rt, 0.3f, kSeconds).SetEase(engine::tween::Ease::InQuad).SetTarget(gameObject());
        Fade(*s, 0.0f, kSeconds).SetEase(engine::tween::Ease::InQuad).SetTarget(gameObject());
    }
    if (auto* a = sound.get()) a->Play();
}

bool UnlockBurst::isPlaying() const { return gameObject().activeSelf(); }
