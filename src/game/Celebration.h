#pragma once
// Celebration: what plays between a won match and the win screen (the three seconds the
// match driver waits): confetti bursts over the player's character with a pop, the camera
// easing in closer and lower (through the follow's offset, so it keeps following), and the
// coins of the match flying from the character into the coin counter under a "+N" that
// counts up as they land, each landing nudging the counter. It changes no balance: the
// coins were credited as they were earned. The next match start resets the camera offset.
//
//   Celebration& party = Celebration::Create(world);
//   party.coinCounter = &startView.parentTextCoin->GetComponent<RectTransform>();
//   party.Play(playerCharacter, follow, gameCamera, coinsThisMatch);
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"

namespace engine::audio { class AudioSource; }
namespace engine::fx { class ParticleSystem; }
namespace engine::render { class Camera; }
namespace engine::ui { class Canvas; class RectTransform; class Text; class Image; }
class CameraFollowPlayer;

class Celebration : public engine::Component {
public:
    engine::Ref<engine::fx::ParticleSystem> confetti;
    engine::Ref<engine::audio::AudioSource> pop;
    // Where the flying coins land (the coin display); none: no coin flight.
    engine::Ref<engine::ui::RectTransform> coinCounter;
    // The overlay the coins and the "+N" fly on.
    engine::Ref<engine::ui::Canvas> overlay;
    engine::Ref<engine::ui::Text> earnedLabel;

    // Camera at the end of the move: pitch (degrees) and distance from the character.
    float cameraPitch = 55.0f;
    float cameraDistance = 12.0f;
    float cameraSeconds = 2.2f;
    static constexpr int kMaxFlyingCoins = 10;
    static constexpr float kCoinFlightSeconds = 0.55f;

    // Builds the confetti, its sound and the overlay (sort order 40, under the blocker).
    static Celebration& Create(engine::World& world);

    void Play(engine::SceneObject& player, CameraFollowPlayer* follow, engine::render::Camera* camera, int coinsEarned);
    // Ends what is still flying (a level is being left).
    void Stop();
    bool isPlaying() const { return playing_; }

private:
    engine::Sequence Run(engine::Ref<engine::SceneObject> player, engine::Ref<engine::render::Camera> camera, int coins);
    void Burst(const engine::Vec3& at);

    std::vector<engine::Ref<engine::ui::Image>> coins_;
    // Confetti and coin paths draw from their own generator, so a celebration leaves the
    // world's random stream (and so the next match) as it was.
    engine::Random random_{0xc0ffee};
    bool playing_ = false;
};
