/*
 * Maps a progress value or a time to an eased value in two independent ways. The free Evaluate
 * clamps t to 0..1 and applies the formula of the chosen Ease, deriving many variants from one
 * another by mirroring and by joining two halves with InOut. Curve instead keeps keyframes sorted
 * by time; Linear and Smooth compute tangents from neighbouring keys once that order exists, and
 * Curve::Evaluate blends the two keys around the requested time.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include "engine/core/MathUtil.h"

namespace engine::tween {

namespace {

using math::kPi;
constexpr float kBack = 1.70158f;          // overshoot of the Back eases (about 10 %)
// InOut halves the amplitude, so the larger constant (dip about 0.2 instead of 0.1) keeps the
// visible overshoot near 10 %.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElasticPeriod = 0.3f;     // period of the Elastic eases, in units of t

// Four parabolas that meet at 1: n equals d * d, so the first reaches 1 at t = 1 / d, and each
// later offset centres a narrower arc whose added constant is its lowest point.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t) {
    // The formula gives about 1.0005 at t = 1, so the ends are returned exactly.
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    const float c = 2.0f * kPi / kElasticPeriod;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - kElasticPeriod / 4.0f) * c) + 1.0f;
}

// In-out from an in-ease: first half is in, second half the mirrored in.
template <class F>
float InOut(F in, float t) {
    // The halves join at 0.5 provided in(1) is 1. With a quadratic in and t = 0.75, this is 1 -
    // 0.5 * 0.25 = 0.875.
    return t < 0.5f ? 0.5f * in(2.0f * t) : 1.0f - 0.5f * in(2.0f - 2.0f * t);
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Only the input is limited: Back and Elastic results still leave 0..1.
    t = std::clamp(t, 0.0f, 1.0f);
    auto power = [](float x, int n) { float r = 1.0f; for (int i = 0; i < n; ++i) r *= x; return r; };
    auto in = [&](int n) { return power(t, n); };
    auto out = [&](int n) { return 1.0f - power(1.0f - t, n); };
    auto inOut = [&](int n) { return InOut([&](float x) { return power(x, n); }, t); };
    // The power alone would start at 2^-10, not 0.
    auto expoIn = [](float x) { return x <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * x - 10.0f); };
    auto circIn = [](float x) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - x * x)); };
    auto backIn = [](float x, float s) { return x * x * ((s + 1.0f) * x - s); };
    auto elasticIn = [](float x) { return 1.0f - OutElastic(1.0f - x); };
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return 0.5f * (1.0f - std::cos(kPi * t));
        case Ease::InQuad: return in(2);
        case Ease::OutQuad: return out(2);
        case Ease::InOutQuad: return inOut(2);
        case Ease::InCubic: return in(3);
        case Ease::OutCubic: return out(3);
        case Ease::InOutCubic: return inOut(3);
        case Ease::InQuart: return in(4);
        case Ease::OutQuart: return out(4);
        case Ease::InOutQuart: return inOut(4);
        case Ease::InQuint: return in(5);
        case Ease::OutQuint: return out(5);
        case Ease::InOutQuint: return inOut(5);
        case Ease::InExpo: return expoIn(t);
        case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo: return InOut(expoIn, t);
        case Ease::InCirc: return circIn(t);
        case Ease::OutCirc: return 1.0f - circIn(1.0f - t);
        case Ease::InOutCirc: return InOut(circIn, t);
        case Ease::InBack: return backIn(t, kBack);
        case Ease::OutBack: return 1.0f - backIn(1.0f - t, kBack);
        case Ease::InOutBack: return InOut([](float x) { return x * x * ((kBackInOut + 1.0f) * x - kBackInOut); }, t);
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return InOut([](float x) { return 1.0f - OutBounce(1.0f - x); }, t);
        case Ease::InElastic: return elasticIn(t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::InOutElastic: return InOut(elasticIn, t);
    }
    // Reached only when ease matches no case; acts as Linear.
    return t;
}

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order and form a step.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::Linear(std::initializer_list<std::pair<float, float>> points) {
    std::vector<Keyframe> keys;
    for (auto [time, value] : points) keys.push_back({time, value, 0.0f, 0.0f});
    Curve c(std::move(keys));
    auto& k = c.keys_;
    for (size_t i = 0; i + 1 < k.size(); ++i) {
        float dt = k[i + 1].time - k[i].time;
        // Keys at the same time get slope 0 instead of a division by zero.
        float slope = dt > 0.0f ? (k[i + 1].value - k[i].value) / dt : 0.0f;
        k[i].outTangent = slope;
        k[i + 1].inTangent = slope;
    }
    return c;
}

Curve Curve::Smooth(std::initializer_list<std::pair<float, float>> points) {
    std::vector<Keyframe> keys;
    for (auto [time, value] : points) keys.push_back({time, value, 0.0f, 0.0f});
    Curve c(std::move(keys));
    auto& k = c.keys_;
    // The end keys keep zero tangents, so the curve eases in and out there. For (0,0), (1,5),
    // (4,8) the middle slope is 8 / 4 = 2.
    for (size_t i = 1; i + 1 < k.size(); ++i) {
        float dt = k[i + 1].time - k[i - 1].time;
        float slope = dt > 0.0f ? (k[i + 1].value - k[i - 1].value) / dt : 0.0f;
        k[i].inTangent = k[i].outTangent = slope;
    }
    return c;
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The range checks above guarantee a later key, so the search stops inside the vector.
    size_t i = 1;
    while (keys_[i].time < time) ++i;
    const Keyframe& a = keys_[i - 1];
    const Keyframe& b = keys_[i];
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite blend; tangents are slopes per unit of time, hence the scaling by dt to match
    // s.
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * dt * b.inTangent;
}

}  // namespace engine::tween
