#pragma once
// UnlockBurst: the shop's reward for a bought skin, round the preview card: a gold glow
// swelling out and fading, stars shooting out from the card's centre, and a sparkle sound.
// Playing it again restarts it; it hides itself when done.
//
//   UnlockBurst& burst = UnlockBurst::Create(previewCardRect);
//   burst.Play();
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::audio { class AudioSource; }
namespace engine::ui { class Image; class RectTransform; }

class UnlockBurst : public engine::Component {
public:
    static constexpr int kStars = 12;
    static constexpr float kSeconds = 0.7f;

    engine::Ref<engine::ui::Image> glow;
    std::vector<engine::Ref<engine::ui::Image>> stars;
    engine::Ref<engine::audio::AudioSource> sound;

    // Builds it (hidden) as a child of `parent`, `reach` canvas units across; the caller
    // places it.
    static UnlockBurst& Create(engine::ui::RectTransform& parent, float reach = 620.0f);

    void Play();
    bool isPlaying() const;

private:
    float reach_ = 620.0f;
};
