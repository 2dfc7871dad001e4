#pragma once
// DebugDraw: one sink for developer drawing (physics shapes, navigation meshes, sight lines,
// AI states). Header-only on purpose: modules that do not link the renderer (physics,
// navigation) can draw into it (physics::DrawColliders, nav::NavigationSystem::DrawDebug;
// the game's feeder is src/debugdraw). The renderer draws the lines over every screen
// camera's image when `enabled`; the screen toolkit (ui::UiSystem) draws the text labels
// over the screens, above where the main camera sees their points.
// Calls are cheap no-ops while disabled. Items live for `duration` seconds of game time
// (0: this frame only), then disappear at the end of a frame.
//
//   auto& dbg = world.GetSystem<engine::render::DebugDraw>();
//   dbg.enabled = true;                                   // toggled at run time (F3 in the app)
//   dbg.Line(a, b, {1, 0, 0, 1});
//   dbg.Sphere(hit.point, 0.2f, {1, 1, 0, 1}, 2.0f);    // kept for two seconds
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/MathUtil.h"
#include "engine/core/World.h"

namespace engine::render {

class DebugDraw : public WorldSystem {
public:
    struct Line3 {
        Vec3 a, b;
        Vec4 color;
        double until;  // game time after which it goes
    };
    struct Label {
        Vec3 position;
        std::string text;
        Vec4 color;
        double until;
    };

    explicit DebugDraw(World& world) : world_(world) { world.Subscribe(FramePhase::EndOfFrame, *this); }

    bool enabled = false;

    void Line(const Vec3& a, const Vec3& b, const Vec4& color, float duration = 0.0f) {
        if (!enabled) return;
        lines_.push_back({a, b, color, Until(duration)});
    }
    void Ray(const Vec3& origin, const Vec3& direction, const Vec4& color, float duration = 0.0f) {
        Line(origin, origin + direction, color, duration);
    }
    // A box of half extents `extents` around `center`, turned by `rotation`.
    void Box(const Vec3& center, const Vec3& extents, const Quat& rotation, const Vec4& color, float duration = 0.0f) {
        if (!enabled) return;
        Vec3 c[8];
        for (int i = 0; i < 8; ++i)
            c[i] = center + rotation * Vec3((i & 1) ? extents.x : -extents.x, (i & 2) ? extents.y : -extents.y, (i & 4) ? extents.z : -extents.z);
        static constexpr int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        for (auto& e : kEdges) Line(c[e[0]], c[e[1]], color, duration);
    }
    // Three circles (one per axis plane) of the sphere.
    void Sphere(const Vec3& center, float radius, const Vec4& color, float duration = 0.0f) {
        if (!enabled) return;
        constexpr int kSegments = 16;
        for (int axis = 0; axis < 3; ++axis) {
            Vec3 prev{};
            for (int i = 0; i <= kSegments; ++i) {
                float a = math::kTwoPi * static_cast<float>(i) / kSegments;
                float s = std::sin(a) * radius, co = std::cos(a) * radius;
                Vec3 p = axis == 0 ? Vec3(0, s, co) : axis == 1 ? Vec3(s, 0, co) : Vec3(s, co, 0);
                if (i > 0) Line(center + prev, center + p, color, duration);
                prev = p;
            }
        }
    }
    void Text(const Vec3& position, std::string text, const Vec4& color, float duration = 0.0f) {
        if (!enabled) return;
        labels_.push_back({position, std::move(text), color, Until(duration)});
    }
    void Clear() {
        lines_.clear();
        labels_.clear();
    }

    const std::vector<Line3>& lines() const { return lines_; }
    const std::vector<Label>& labels() const { return labels_; }

    void RunPhase(FramePhase phase, World&) override {
        if (phase != FramePhase::EndOfFrame) return;
        double now = world_.time().time;
        std::erase_if(lines_, [now](const Line3& l) { return l.until <= now; });
        std::erase_if(labels_, [now](const Label& l) { return l.until <= now; });
    }

private:
    // Items of duration 0 expire at the end of this frame: `until` = now.
    double Until(float duration) const { return world_.time().time + (duration > 0.0f ? duration : 0.0); }

    World& world_;
    std::vector<Line3> lines_;
    std::vector<Label> labels_;
};

}  // namespace engine::render
