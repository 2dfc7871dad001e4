/*
 * Places the indicator in screen pixels. Show measures the screen and the indicator and stores the
 * limits for the indicator's centre; OnPostTick tests the projected seeker against those limits,
 * then intersects the line from the centre with the screen edges to find the position and angle.
 * Hide switches the indicator off and ends the ticks.
 */
#include "loop2/ui/RadarHudMediator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "loop2/core/Timer.h"
#include "loop2/props/LevelView.h"
#include "loop2/ui/LineIntersection.h"
#include "loop2/units/UnitView.h"

namespace Game::UI {

namespace {

engine::Vec2 ScreenSize(engine::World& world) {
    const glm::ivec2 size = engine::render::RenderSystem::Of(world).drawableSize();
    return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

// The indicator's size in screen pixels.
engine::Vec2 IconSize(const engine::ui::RectTransform& icon, engine::World& world) {
    float scale = 1.0f;
    // Without a canvas reported by the indicator, the factor is computed by the canvas on its root
    // object; with neither it stays 1. A sizeDelta of 80 at factor 1.5 gives 120 pixels.
    if (engine::ui::Canvas* canvas = icon.canvas()) scale = canvas->scaleFactor();
    else if (auto* c = icon.gameObject().transform().root().gameObject().GetComponent<engine::ui::Canvas>())
        scale = c->ScaleFactorFor(ScreenSize(world));
    return icon.sizeDelta * scale;
}

}  // namespace

void RadarHudMediator::Show() {
    engine::World& world = _view->world();
    _camera = engine::Ref<engine::render::Camera>(engine::render::Camera::Main(world));
    const engine::Vec2 screen = ScreenSize(world);
    const engine::Vec2 size = _view->TrRadarIcon ? IconSize(*_view->TrRadarIcon, world) : engine::Vec2(0.0f);
    // Half the size on each side keeps the whole indicator visible: 100 pixels wide on a 1920
    // screen gives 50 to 1870. Without an indicator the size is 0 and the limits are the screen
    // edges.
    _minX = size.x / 2;
    _maxX = screen.x - size.x / 2;
    _minY = size.y / 2;
    _maxY = screen.y - size.y / 2;
    _timer->POST_TICK += Utils::Action<>::Bind<&RadarHudMediator::OnPostTick>(this);
}

void RadarHudMediator::OnPostTick() {
    if (!_view || !_view->TrRadarIcon || !_levelView || _levelView->Units.empty() || !_levelView->Units[0]) return;
    engine::ui::RectTransform& icon = *_view->TrRadarIcon;
    // Looks the main camera up again when the stored reference is empty; with no camera the tick
    // leaves the indicator as it was.
    if (!_camera) _camera = engine::Ref<engine::render::Camera>(engine::render::Camera::Main(_view->world()));
    if (!_camera) return;
    const engine::Vec3 projected = _camera->WorldToScreenPoint(_levelView->Units[0]->transform().position());
    const engine::Vec2 s(projected.x, projected.y);
    const bool inside = s.x >= _minX && s.x <= _maxX && s.y >= _minY && s.y <= _maxY;
    if (inside) {
        icon.gameObject().SetActive(false);
        return;
    }
    icon.gameObject().SetActive(true);

    const engine::Vec2 screen = ScreenSize(_view->world());
    const engine::Vec2 c = screen * 0.5f;
    engine::Vec2 p;
    const float w = screen.x, h = screen.y;
    // The edges are tried as right, left, y = 0, y = h, and the first hit stays in p. The inside
    // check rejects edges that the segment from centre to seeker does not reach. None is hit when
    // the seeker is in the margin: at (1900, 540) on 1920 x 1080 with limit 1870, p becomes the
    // seeker's own point and is then clamped to (1870, 540).
    if (!LineIntersection::FindIntersection(c, s, w, 0.0f, w, h, true, p, 0.01f) &&
        !LineIntersection::FindIntersection(c, s, 0.0f, 0.0f, 0.0f, h, true, p, 0.01f) &&
        !LineIntersection::FindIntersection(c, s, 0.0f, 0.0f, w, 0.0f, true, p, 0.01f) &&
        !LineIntersection::FindIntersection(c, s, 0.0f, h, w, h, true, p, 0.01f))
        p = s;
    // std::clamp needs its upper bound not below the lower one; the max guarantees that even for
    // an indicator larger than the screen.
    p.x = std::clamp(p.x, _minX, std::max(_minX, _maxX));
    p.y = std::clamp(p.y, _minY, std::max(_minY, _maxY));
    icon.SetScreenPosition(p);

    engine::Vec2 d = s - p;
    const float length = glm::length(d);
    // A seeker practically on the indicator has no direction; the zero vector avoids dividing by
    // zero.
    d = length < 1e-5f ? engine::Vec2(0.0f) : d / length;
    // atan2 counts from +x, so 90 is subtracted to make a seeker straight along +y give rotation
    // 0; one along +x gives -90.
    const float angle = std::atan2(d.y, d.x) * 180.0f / engine::math::kPi;
    icon.SetRotation(angle - 90.0f);
}

void RadarHudMediator::Hide() {
    // No further tick will switch the indicator off, so it is done here.
    if (_view && _view->TrRadarIcon) _view->TrRadarIcon->gameObject().SetActive(false);
    if (_timer) _timer->POST_TICK -= Utils::Action<>::Bind<&RadarHudMediator::OnPostTick>(this);
}

}  // namespace Game::UI
