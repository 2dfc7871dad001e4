/*
 * Plays the victory show in two halves: objects built once and kept hidden, then a timed run over
 * them. Create makes the confetti emitter, the overlay, the label and a pool of coin images, so
 * Play only has to switch them on. Play starts the camera tweens and the Run sequence side by
 * side; Run launches the coin flights as tweens and goes on by its own waits, without waiting for
 * them to land. Stop therefore has to end the sequence and the tweens separately. References are
 * checked again inside callbacks, because the scene can change while they are pending.
 */
#include "game/Celebration.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "characters/CameraFollowPlayer.h"
#include "engine/audio/audio.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ui.h"
#include "look/GameClips.h"
#include "look/ParticlePresets.h"

using namespace engine;

namespace {

// Burst takes the size from the array itself, so a color can be added here alone.
const fx::Color kPalette[] = {{1.0f, 0.3f, 0.35f, 1}, {1.0f, 0.8f, 0.15f, 1}, {0.3f, 0.8f, 1.0f, 1},
                              {0.45f, 0.95f, 0.45f, 1}, {0.85f, 0.45f, 1.0f, 1}, {1.0f, 1.0f, 1.0f, 1}};

// Positive pitch looks down: 55 degrees gives about (0, -0.82, 0.57).
Vec3 PitchForward(float degrees) { return math::FromEuler({degrees, 0, 0}) * math::kForward; }

}  // namespace

Celebration& Celebration::Create(World& world) {
    SceneObject& root = world.CreateObject("Celebration");
    auto& confetti = root.AddComponentWith<fx::ParticleSystem>([](fx::ParticleSystem& ps) {
        // The preset comes first because the lines below override parts of it. With playOnAwake
        // off and the bursts cleared, particles come only from the Emit calls in Burst.
        look::ApplyPreset(ps, look::ParticlePreset::Sparkle);
        ps.playOnAwake = false;
        ps.bursts.clear();
        ps.sprite = fx::ParticleSprite::Square;
        ps.additive = false;
        ps.startLifetime = {1.6f, 2.4f};
        ps.startSize = {0.16f, 0.26f};
        ps.endSize = 0.8f;
        ps.endColor = {1, 1, 1, 0.2f};
        ps.gravityModifier = 0.35f;
        ps.drag = 1.6f;
        ps.startAngularVelocity = {-540.0f, 540.0f};
        // The two bursts of a run start 0.95 seconds apart and pieces live at least 1.6, so both
        // are in the air together: 2 * 90 = 180 pieces must fit.
        ps.maxParticles = 260;
        ps.randomSeed = 0x5eed;  // its own generator: the match's random stream stays as it was
    });
    auto& pop = audio::AudioSource::AddWithClip(root, look::Clip(look::clips::kConfetti));

    ui::Canvas& canvas = ui::CreateCanvas(world, "CelebrationOverlay", 40);
    ui::Text& label = ui::CreateText(canvas.rectTransform(), "Earned", "", 84.0f);
    label.color = render::colors::Hex(0xffd54f);
    label.outlineWidth = 6.0f;
    label.outlineColor = render::colors::Hex(0x6d4c00);
    label.rectTransform().SetSize({500, 120});
    label.gameObject().SetActive(false);

    Celebration& c = root.AddComponent<Celebration>();
    c.confetti = &confetti;
    c.pop = &pop;
    c.overlay = &canvas;
    c.earnedLabel = &label;
    for (int i = 0; i < kMaxFlyingCoins; ++i) {
        ui::Image& coin = ui::CreateImage(canvas.rectTransform(), "FlyingCoin", render::colors::Hex(0xffc107), ui::ImageShape::Coin);
        coin.rectTransform().SetSize({84, 84});
        coin.outlineWidth = 5;
        coin.outlineColor = render::colors::Hex(0x8a5a00);
        // The coins cross other UI on their way and must not catch clicks meant for it.
        coin.raycastTarget = false;
        coin.gameObject().SetActive(false);
        c.coins_.emplace_back(&coin);
    }
    return c;
}

// One random point d sets both the start offset and the sideways speed, so each piece flies
// outward from where it appears. Without a particle system the pop is skipped too.
void Celebration::Burst(const Vec3& at) {
    fx::ParticleSystem* ps = confetti.get();
    if (!ps) return;
    Random& random = random_;
    for (int i = 0; i < 90; ++i) {
        const Vec2 d = random.InsideUnitCircle();
        const Vec3 velocity(d.x * 4.5f, random.Range(5.0f, 9.0f), d.y * 4.5f);
        ps->Emit({.position = at + Vec3(d.x * 0.4f, 0.0f, d.y * 0.4f),
                  .startColor = kPalette[random.Range(0, static_cast<int>(std::size(kPalette)))],
                  .velocity = velocity});
    }
    if (auto* a = pop.get()) a->Play();
}

// Stop runs first so that a second Play does not overlap the first; it also clears playing_, which
// is why the flag is set after it. Without a follow the camera is left alone, but the confetti and
// coins still play.
void Celebration::Play(SceneObject& player, CameraFollowPlayer* follow, render::Camera* camera, int coinsEarned) {
    Stop();
    playing_ = true;
    if (follow) {
        // Closer and lower; the follow keeps the character in frame while the offset eases.
        const Vec3 end = -PitchForward(cameraPitch) * cameraDistance;
        // With the defaults the offset ends near (0, 9.8, -6.9): 12 units back along the view
        // direction. The rotation below uses the same time and ease, so the view turns in step
        // with the move.
        Ref<CameraFollowPlayer> f(follow);
        tween::To([f] { return f ? f->offset : Vec3(0.0f); }, [f](Vec3 v) { if (f) f->offset = v; }, end, cameraSeconds)
            .SetEase(tween::Ease::InOutSine)
            .SetTarget(*this);
        if (camera)
            tween::Rotate(camera->transform(), math::FromEuler({cameraPitch, 0, 0}), cameraSeconds)
                .SetEase(tween::Ease::InOutSine);
    }
    StartSequence(Run(&player, camera, coinsEarned));
}

// A coin is normally hidden when its flight completes, so the ones stopped in mid-air are hidden
// here, after their tweens are gone and can no longer move them. Calling it with nothing playing
// is harmless.
void Celebration::Stop() {
    StopAllSequences();
    tween::KillTweensOf(*this);
    for (auto& c : coins_)
        if (c) c->gameObject().SetActive(false);
    if (earnedLabel) earnedLabel->gameObject().SetActive(false);
    playing_ = false;
}

// Burst at 0 s, coins from 0.35 s, second burst at 0.95 s, end at 2.55 s. The parameters are Refs
// because the player or camera may be destroyed during a wait; feet then falls back to the origin.
Sequence Celebration::Run(Ref<SceneObject> player, Ref<render::Camera> camera, int coins) {
    auto feet = [player] { return player ? player->transform().position() : Vec3(0.0f); };
    Burst(feet() + Vec3(0, 1.5f, 0));
    co_await Wait(0.35f);

    // The coins: from the character's screen position into the counter, a "+N" counting up.
    ui::RectTransform* target = coinCounter.get();
    // These raw pointers are read after the first wait and used only before the next one. What
    // outlives this step, the flight callbacks, holds Refs instead.
    render::Camera* cam = camera.get();
    // Up to ten coins fly one for one; above that each stands for several. Zero or less skips the
    // flight and the label.
    const int flying = std::clamp(coins, 0, kMaxFlyingCoins);
    if (flying > 0 && target && cam && earnedLabel) {
        const Vec3 s = cam->WorldToScreenPoint(feet() + Vec3(0, 2.0f, 0));
        const Vec2 from(s.x, s.y);
        ui::Text& label = *earnedLabel;
        label.gameObject().SetActive(true);
        label.SetText("+0");
        // Above the coins' start, drawn over them as they fly past.
        label.rectTransform().SetScreenPosition(from + Vec2(0, 0.12f * static_cast<float>(cam->pixelSize().y)));
        label.transform().SetAsLastSibling();
        Ref<ui::Text> labelRef(&label);
        for (int i = 0; i < flying; ++i) {
            ui::Image* coin = coins_[i].get();
            if (!coin) continue;
            coin->gameObject().SetActive(true);
            ui::RectTransform& rt = coin->rectTransform();
            rt.SetScreenPosition(from);
            // Read once at launch: a counter that moves during the flight is not followed.
            const Vec2 to = target->screenPosition();
            // A little arc: out sideways first, then into the counter.
            const Vec2 side(random_.Range(-90.0f, 90.0f), random_.Range(30.0f, 110.0f));
            Ref<ui::RectTransform> rtRef(&rt);
            Ref<ui::RectTransform> targetRef(target);
            // Integer steps that end on the exact total: 25 coins over 10 images show 2, 5, 7, 10
            // and so on up to 25.
            const int shownAfter = coins * (i + 1) / flying;
            // The tween only runs t from 0 to 1; the setter turns t into a position.
            tween::To([] { return 0.0f; },
                      [rtRef, from, to, side](float t) {
                          if (!rtRef) return;
                          const Vec2 mid = from + side;
                          // A quadratic curve: at t = 0 it is at from, at t = 1 at to, and mid
                          // only pulls the path sideways. Halfway it is a quarter from, half mid
                          // and a quarter to.
                          const Vec2 p = (1 - t) * (1 - t) * from + 2 * (1 - t) * t * mid + t * t * to;
                          rtRef->SetScreenPosition(p);
                      },
                      1.0f, kCoinFlightSeconds)
                .SetEase(tween::Ease::InQuad)
                .SetDelay(0.08f * static_cast<float>(i))
                .SetTarget(*this)
                .OnComplete([rtRef, targetRef, labelRef, shownAfter] {
                    if (rtRef) rtRef->gameObject().SetActive(false);
                    if (labelRef) labelRef->SetText("+" + std::to_string(shownAfter));
                    // The counter jumps to 1.25 and shrinks back. This tween is tied to the
                    // counter's object, not to this component, so Stop does not cut it off and
                    // leave the counter enlarged.
                    if (targetRef) {
                        targetRef->SetScale({1.25f, 1.25f});
                        ui::RectTransform* t = targetRef.get();
                        tween::To([t] { return t->scale().x; }, [t](float v) { t->SetScale({v, v}); }, 1.0f, 0.15f)
                            .SetTarget(t->gameObject());
                    }
                });
        }
    }
    // The waits from here total 2.2 seconds and must outlast the flights, since the label is
    // hidden at their end. The tenth coin lands after 0.72 + 0.55 = 1.27 seconds.
    co_await Wait(0.6f);
    Burst(feet() + Vec3(0, 1.5f, 0));
    co_await Wait(1.6f);
    if (earnedLabel) earnedLabel->gameObject().SetActive(false);
    playing_ = false;
}
