#pragma once
// Easing functions and keyframed curves for tweens. An ease maps the normalised time t in
// [0, 1] to a progress value: 0 at t = 0 and 1 at t = 1; Back and Elastic overshoot on the
// way, so setters may see values a little outside the start-end range.
#include <initializer_list>
#include <vector>

namespace engine::tween {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    InElastic, OutElastic, InOutElastic,
};

// The ease of a tween that does not set one. The only place that names it.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress of the ease at t (t is clamped to [0, 1]).
float Evaluate(Ease ease, float t);

// One key of a curve; tangents are slopes (value per unit of time).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A keyframed curve evaluated with cubic Hermite segments between keys (ordered by time);
// before the first key it holds the first value, after the last the last value.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);
    // Straight segments through the (time, value) points.
    static Curve Linear(std::initializer_list<std::pair<float, float>> points);
    // Smooth segments through the points (Catmull-Rom slopes, flat at both ends).
    static Curve Smooth(std::initializer_list<std::pair<float, float>> points);

    float Evaluate(float time) const;  // allocates nothing
    const std::vector<Keyframe>& keys() const { return keys_; }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine::tween
