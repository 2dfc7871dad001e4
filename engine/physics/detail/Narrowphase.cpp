/*
 * Answers ray and overlap queries on boxes, spheres and capsules in closed form, without calling
 * Bullet. RayShape and OverlapShapes pick a helper from the shape kinds. Boxes are mostly handled
 * by moving the other shape into box space, and capsules by treating them as a segment with a
 * radius. Distances stay squared and are compared with a squared radius sum, and touching counts
 * as overlap. No state is kept between calls, so the WorldShape values must already be up to date.
 */
#include "engine/physics/detail/Narrowphase.h"

#include <algorithm>
#include <cmath>

namespace engine::physics::detail {

namespace {

constexpr float kHuge = 3.0e38f;

// Sphere hit from outside; false when o is inside or the sphere is missed or behind.
bool RaySphere(const Vec3& c, float r, const Vec3& o, const Vec3& d, float& t) {
    // The quadratic drops its leading coefficient, so d must be unit length. With r = 1 and a
    // start 3 units before the centre, b = -3 and cc = 8, so disc = 1 and t = 3 - 1 = 2.
    Vec3 m = o - c;
    float b = glm::dot(m, d);
    float cc = glm::dot(m, m) - r * r;
    if (cc < 0.0f) return false;  // starts inside
    if (b > 0.0f) return false;   // outside and pointing away
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    // The smaller root is the entry point. The clamp absorbs rounding that would put a start on
    // the surface slightly below zero.
    t = std::max(0.0f, -b - std::sqrt(disc));
    return true;
}

// Slab test in box space: the ray is inside the box while it is between both faces on all three
// axes, so the hit is the latest entry, provided it comes no later than the earliest exit. The
// outputs are written only on a hit.
bool RayBox(const WorldShape& s, const Vec3& o, const Vec3& d, float maxT, float& t, Vec3& normal) {
    Quat inv = glm::conjugate(s.rotation);
    Vec3 lo = inv * (o - s.center);
    Vec3 ld = inv * d;
    float tmin = -kHuge, tmax = kHuge;
    int axis = -1;
    float sign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float h = s.halfExtents[i];
        // A ray parallel to this pair of faces never crosses them, so it either misses outright or
        // the axis sets no limit. Skipping it also avoids dividing by almost zero.
        if (std::fabs(ld[i]) < 1e-12f) {
            if (lo[i] < -h || lo[i] > h) return false;
            continue;
        }
        float inv_d = 1.0f / ld[i];
        float t1 = (-h - lo[i]) * inv_d;
        float t2 = (h - lo[i]) * inv_d;
        float tn = std::min(t1, t2), tf = std::max(t1, t2);
        // The axis entered last is the face that is hit, and its normal points against the ray. On
        // an exact tie, as at an edge, the lower axis index wins.
        if (tn > tmin) {
            tmin = tn;
            axis = i;
            sign = ld[i] > 0.0f ? -1.0f : 1.0f;
        }
        tmax = std::min(tmax, tf);
        if (tmin > tmax) return false;
    }
    if (axis < 0 || tmin < 0.0f || tmin > maxT) return false;  // inside, behind or too far
    t = tmin;
    Vec3 n(0.0f);
    n[axis] = sign;
    normal = s.rotation * n;
    return true;
}

// Tests the cylindrical side first, then both end spheres, and keeps the nearest hit. Whole
// spheres can be used because they lie within the capsule: their hidden halves cannot be reached
// before its real surface.
bool RayCapsule(const WorldShape& s, const Vec3& o, const Vec3& d, float maxT, float& t, Vec3& normal) {
    Vec3 p = s.center - s.axis * s.halfSegment;
    Vec3 q = s.center + s.axis * s.halfSegment;
    float r = s.radius;
    if (SegmentPointDistanceSq(p, q, o) < r * r) return false;  // starts inside
    float best = kHuge;
    Vec3 bestN(0.0f);
    float len = 2.0f * s.halfSegment;
    if (len > 0.0f) {
        Vec3 m = o - p;
        // Removing the part along the axis turns the side test into a 2D ray against a circle. dp
        // is then no longer unit length, hence the full quadratic with a.
        Vec3 dp = d - s.axis * glm::dot(d, s.axis);
        Vec3 mp = m - s.axis * glm::dot(m, s.axis);
        float a = glm::dot(dp, dp);
        // A ray parallel to the axis can only enter through a cap, so the side is skipped.
        if (a > 1e-12f) {
            float b = 2.0f * glm::dot(mp, dp);
            float c = glm::dot(mp, mp) - r * r;
            float disc = b * b - 4.0f * a * c;
            if (disc >= 0.0f) {
                float tc = (-b - std::sqrt(disc)) / (2.0f * a);
                if (tc >= 0.0f) {
                    float along = glm::dot(m + d * tc, s.axis);
                    // The quadratic describes an endless cylinder. Hits beyond either cap centre
                    // are dropped here and left to the spheres.
                    if (along >= 0.0f && along <= len) {
                        best = tc;
                        bestN = glm::normalize(o + d * tc - (p + s.axis * along));
                    }
                }
            }
        }
    }
    for (const Vec3& cap : {p, q}) {
        float tc;
        if (RaySphere(cap, r, o, d, tc) && tc < best) {
            best = tc;
            bestN = glm::normalize(o + d * tc - cap);
        }
    }
    if (best > maxT) return false;
    t = best;
    normal = bestN;
    return true;
}

// Closest points between segments p1..q1 and p2..q2; returns the squared distance.
float SegmentSegmentDistanceSq(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s = 0.0f, t = 0.0f;
    const float eps = 1e-12f;
    // Segments of almost no length are treated as points, which keeps the divisions by a and e
    // below away from zero.
    if (a <= eps && e <= eps) return glm::dot(r, r);
    if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // For parallel segments many pairs are equally close, so s starts at 0 and the steps
            // below correct it if t leaves its range.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t is clamped, s has to be solved again for that end point. For (0,0,0)-(2,0,0)
            // and (1,1,0)-(1,3,0), t comes out as -0.5, is set to 0, and s = 2 / 4 = 0.5, giving a
            // squared distance of 1.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    Vec3 c1 = p1 + d1 * s, c2 = p2 + d2 * t;
    return glm::dot(c1 - c2, c1 - c2);
}

bool SphereBox(const Vec3& c, float r, const WorldShape& box) {
    Vec3 local = glm::conjugate(box.rotation) * (c - box.center);
    // A centre inside the box is its own closest point, so the difference is zero and the shapes
    // overlap.
    Vec3 closest = glm::clamp(local, -box.halfExtents, box.halfExtents);
    Vec3 diff = local - closest;
    return glm::dot(diff, diff) <= r * r;
}

// Separating-axis test of two oriented boxes.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    glm::mat3 ra = glm::mat3_cast(a.rotation), rb = glm::mat3_cast(b.rotation);
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(ra[i], rb[j]);
            // The cross product of nearly parallel edges is close to zero, where rounding could
            // fake a gap. The small margin tips such cases towards overlap.
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    Vec3 tw = b.center - a.center;
    float t[3] = {glm::dot(tw, ra[0]), glm::dot(tw, ra[1]), glm::dot(tw, ra[2])};
    const Vec3& ea = a.halfExtents;
    const Vec3& eb = b.halfExtents;
    // The boxes are apart if their centre distance along some axis exceeds the sum of their
    // projected half sizes. The candidates are the three face axes of a, the three of b, then the
    // nine edge cross products.
    for (int i = 0; i < 3; ++i) {
        float rA = ea[i], rB = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > rA + rB) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float rA = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j], rB = eb[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > rA + rB) return false;
    }
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float rA = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rB = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > rA + rB) return false;
        }
    }
    return true;
}

// Squared distance from the segment p + t d, t in [0, 1], to the box [-h, h] (box space).
// The distance squared is a convex piecewise quadratic in t whose pieces change where the
// segment crosses a face plane; each piece is minimised in closed form.
float SegmentBoxDistanceSq(const Vec3& p, const Vec3& d, const Vec3& h) {
    // Room for both ends plus two face planes on each of three axes.
    float cuts[8];
    int n = 0;
    cuts[n++] = 0.0f;
    cuts[n++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0.0f) continue;
        for (float plane : {-h[i], h[i]}) {
            const float t = (plane - p[i]) / d[i];
            if (t > 0.0f && t < 1.0f) cuts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i)  // insertion sort: at most eight values
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    auto distanceSq = [&](float t) {
        const Vec3 x = p + d * t;
        const Vec3 out = x - glm::clamp(x, -h, h);
        return glm::dot(out, out);
    };
    float best = distanceSq(0.0f);
    for (int k = 0; k + 1 < n; ++k) {
        const float t0 = cuts[k], t1 = cuts[k + 1];
        // Crossing an edge or corner gives equal cuts, and so an empty piece.
        if (t1 <= t0) continue;
        // On this piece each axis is either inside its slab or beyond one fixed face.
        const Vec3 mid = p + d * (0.5f * (t0 + t1));
        float num = 0.0f, den = 0.0f;
        for (int i = 0; i < 3; ++i) {
            // An axis inside its slab adds no distance and is left out of the sums.
            float face = mid[i] > h[i] ? h[i] : (mid[i] < -h[i] ? -h[i] : mid[i]);
            if (face == mid[i]) continue;
            num += (p[i] - face) * d[i];
            den += d[i] * d[i];
        }
        // The derivative is zero at -num / den, clamped to the piece. With p = (-2,2,0), d =
        // (4,0,0) and h = 1, the first piece gives 4 / 16 = 0.25. A den of zero means the distance
        // is constant here, so any t will do.
        const float t = den > 0.0f ? std::clamp(-num / den, t0, t1) : t0;
        best = std::min({best, distanceSq(t), distanceSq(t1)});
    }
    return best;
}

bool CapsuleBox(const WorldShape& capsule, const WorldShape& box) {
    const Quat inv = glm::conjugate(box.rotation);
    // Only the segment is moved into box space; the radius is unaffected by rotation and is
    // compared at the end.
    const Vec3 p = inv * (capsule.center - capsule.axis * capsule.halfSegment - box.center);
    const Vec3 d = inv * (capsule.axis * (2.0f * capsule.halfSegment));
    return SegmentBoxDistanceSq(p, d, box.halfExtents) <= capsule.radius * capsule.radius;
}

void Segment(const WorldShape& s, Vec3& p, Vec3& q) {
    p = s.center - s.axis * s.halfSegment;
    q = s.center + s.axis * s.halfSegment;
}

}  // namespace

float SegmentPointDistanceSq(const Vec3& a, const Vec3& b, const Vec3& p) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // A segment of zero length falls back to its point a, so a capsule without a straight part
    // acts as a sphere.
    float s = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    Vec3 c = a + ab * s;
    return glm::dot(p - c, p - c);
}

bool RayShape(const WorldShape& shape, const Vec3& o, const Vec3& d, float maxT, float& t, Vec3& normal) {
    switch (shape.kind) {
        case ShapeKind::Sphere: {
            float tc;
            if (!RaySphere(shape.center, shape.radius, o, d, tc) || tc > maxT) return false;
            t = tc;
            normal = glm::normalize(o + d * tc - shape.center);
            return true;
        }
        case ShapeKind::Box: return RayBox(shape, o, d, maxT, t, normal);
        case ShapeKind::Capsule: return RayCapsule(shape, o, d, maxT, t, normal);
        // False here means that meshes are not tested, not that the ray missed.
        case ShapeKind::Mesh: return false;
    }
    return false;
}

int OverlapShapes(const WorldShape& a, const WorldShape& b) {
    using K = ShapeKind;
    if (a.kind == K::Mesh || b.kind == K::Mesh) return -1;
    // Putting the sphere first halves the cases below. The swapped call has a sphere as a, so it
    // cannot swap again.
    if (b.kind == K::Sphere && a.kind != K::Sphere) return OverlapShapes(b, a);
    if (a.kind == K::Sphere) {
        switch (b.kind) {
            case K::Sphere: {
                float r = a.radius + b.radius;
                Vec3 d = a.center - b.center;
                return glm::dot(d, d) <= r * r;
            }
            case K::Box: return SphereBox(a.center, a.radius, b);
            case K::Capsule: {
                Vec3 p, q;
                Segment(b, p, q);
                float r = a.radius + b.radius;
                return SegmentPointDistanceSq(p, q, a.center) <= r * r;
            }
            default: return -1;
        }
    }
    if (a.kind == K::Box && b.kind == K::Box) return BoxBox(a, b);
    if (a.kind == K::Capsule && b.kind == K::Capsule) {
        Vec3 p1, q1, p2, q2;
        Segment(a, p1, q1);
        Segment(b, p2, q2);
        float r = a.radius + b.radius;
        return SegmentSegmentDistanceSq(p1, q1, p2, q2) <= r * r;
    }
    if (a.kind == K::Capsule) return CapsuleBox(a, b);
    // Only a box as a and a capsule as b can get here, so the arguments are swapped to suit
    // CapsuleBox.
    return CapsuleBox(b, a);
}

}  // namespace engine::physics::detail
