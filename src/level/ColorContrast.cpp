/*
 * Turns two sRGB colours into one number for how different they look. Each colour goes through
 * Linear, a matrix to XYZ and LabF into L*a*b*; DeltaE2000 then compares lightness, chroma and hue
 * separately, divides each by its own weight and joins them with a cross term. Nothing is stored
 * between calls.
 */
#include "level/ColorContrast.h"

#include <cmath>
#include <numbers>

namespace {

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// Cube root with a straight line near zero, where the root would be too steep. Both branches meet
// at e: k * e = 8, so the line gives 24 / 116 = 0.2069, the cube root of e. At 0 it gives 16 /
// 116, which makes L* 0 for black.
double LabF(double t) {
    constexpr double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Hue angle in degrees in [0, 360); 0 for a neutral colour.
double Hue(double b, double a) {
    if (a == 0.0 && b == 0.0) return 0.0;
    double h = Degrees(std::atan2(b, a));
    return h < 0.0 ? h + 360.0 : h;
}

}  // namespace

engine::Vec3 SrgbToLab(const engine::Vec4& rgb) {
    const double r = Linear(rgb.r), g = Linear(rgb.g), b = Linear(rgb.b);
    // Linear sRGB to XYZ, scaled by the D65 white.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = (0.2126729 * r + 0.7151522 * g + 0.0721750 * b) / 1.0;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const double fx = LabF(x), fy = LabF(y), fz = LabF(z);
    return {static_cast<float>(116.0 * fy - 16.0), static_cast<float>(500.0 * (fx - fy)), static_cast<float>(200.0 * (fy - fz))};
}

float DeltaE2000(const engine::Vec4& first, const engine::Vec4& second) {
    const engine::Vec3 p = SrgbToLab(first), q = SrgbToLab(second);
    const double L1 = p.x, a1 = p.y, b1 = p.z, L2 = q.x, a2 = q.y, b2 = q.z;

    // Chroma-dependent stretch of a* that makes neutral colours behave.
    const double meanC = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2.0;
    const double c7 = std::pow(meanC, 7.0);
    const double g = 0.5 * (1.0 - std::sqrt(c7 / (c7 + std::pow(25.0, 7.0))));
    const double a1p = a1 * (1.0 + g), a2p = a2 * (1.0 + g);
    const double C1 = std::hypot(a1p, b1), C2 = std::hypot(a2p, b2);
    const double h1 = Hue(b1, a1p), h2 = Hue(b2, a2p);

    const double dL = L2 - L1, dC = C2 - C1;
    double dh = 0.0;
    // Hue has no meaning when either colour is neutral, so dh stays 0. Otherwise the shorter way
    // round is taken: hues 350 and 10 give -340, then +20.
    if (C1 * C2 != 0.0) {
        dh = h2 - h1;
        if (dh > 180.0) dh -= 360.0;
        else if (dh < -180.0) dh += 360.0;
    }
    const double dH = 2.0 * std::sqrt(C1 * C2) * std::sin(Radians(dh / 2.0));

    const double Lm = (L1 + L2) / 2.0, Cm = (C1 + C2) / 2.0;
    double hm = h1 + h2;
    // The mean must lie on the same short arc: hues 350 and 10 sum to 360, differ by 340 and give
    // 0, not 180. With a neutral colour the sum is kept, as its hue counts as 0.
    if (C1 * C2 != 0.0) {
        if (std::fabs(h1 - h2) <= 180.0) hm /= 2.0;
        else hm = h1 + h2 < 360.0 ? (hm + 360.0) / 2.0 : (hm - 360.0) / 2.0;
    }
    const double t = 1.0 - 0.17 * std::cos(Radians(hm - 30.0)) + 0.24 * std::cos(Radians(2.0 * hm)) +
                     0.32 * std::cos(Radians(3.0 * hm + 6.0)) - 0.20 * std::cos(Radians(4.0 * hm - 63.0));
    const double dTheta = 30.0 * std::exp(-std::pow((hm - 275.0) / 25.0, 2.0));
    const double cm7 = std::pow(Cm, 7.0);
    const double rC = 2.0 * std::sqrt(cm7 / (cm7 + std::pow(25.0, 7.0)));
    const double sL = 1.0 + 0.015 * std::pow(Lm - 50.0, 2.0) / std::sqrt(20.0 + std::pow(Lm - 50.0, 2.0));
    const double sC = 1.0 + 0.045 * Cm, sH = 1.0 + 0.015 * Cm * t;
    const double rT = -std::sin(Radians(2.0 * dTheta)) * rC;
    const double l = dL / sL, c = dC / sC, h = dH / sH;
    return static_cast<float>(std::sqrt(l * l + c * c + h * h + rT * c * h));
}
