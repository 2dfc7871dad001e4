// The debug overlay's labels in the screens' draw list: placed over their world point as the
// main camera sees it, on a plate, left out behind the camera, and absent while the view is off.
#include <algorithm>

#include "UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderSystem.h"

using namespace engine;
using engine::render::DebugDraw;

namespace {

struct DebugLabelTest : UiFixture {
    DebugDraw& draw = t.world.GetSystem<DebugDraw>();
    render::Camera* camera = nullptr;

    DebugLabelTest() {
        SetScreen({540, 960});
        render::RenderSystem::Of(t.world).SetDrawableSize({540, 960});
        auto& o = t.world.CreateObject("Camera");
        o.transform().SetPosition({0, 0, -10});  // looking along +Z at the origin
        camera = &o.AddComponent<render::Camera>();
    }
    // Vertices of the list with this shape code.
    static std::vector<ui::UiVertex> OfShape(const ui::DrawList& list, ui::ShapeCode code) {
        std::vector<ui::UiVertex> out;
        for (const auto& v : list.vertices)
            if (static_cast<int>(v.shape.x) == static_cast<int>(code)) out.push_back(v);
        return out;
    }
};

}  // namespace

TEST_F(DebugLabelTest, ALabelStandsOnItsPointOnAPlateWithOneQuadPerGlyph) {
    draw.enabled = true;
    const Vec3 point{1, 2, 0};
    draw.Text(point, "Idle 2.5s", {1, 1, 1, 1});
    const ui::DrawList& list = ui.BuildDrawList();
    const auto plate = OfShape(list, ui::ShapeCode::RoundedRect);
    ASSERT_EQ(plate.size(), 4u) << "one plate";
    EXPECT_EQ(OfShape(list, ui::ShapeCode::Glyph).size(), 4u * 8) << "eight glyphs: the space draws none";
    // The plate's bottom edge is centred on the point's screen position (within its margin).
    const Vec3 at = camera->WorldToScreenPoint(point);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& v : plate) {
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    }
    EXPECT_NEAR((minX + maxX) * 0.5f, at.x, 0.5f);
    EXPECT_NEAR(minY, at.y, 1.5f);
    EXPECT_GT(maxY - minY, 20.0f) << "tall enough for 20-pixel text";
    // The text keeps the label's colour.
    for (const auto& v : OfShape(list, ui::ShapeCode::Glyph)) EXPECT_EQ(v.color, Vec4(1, 1, 1, 1));
}

TEST_F(DebugLabelTest, LabelsBehindTheCameraOrOffScreenOrWithTheViewOffAreLeftOut) {
    draw.enabled = true;
    draw.Text({0, 0, -20}, "behind", {1, 1, 1, 1});
    draw.Text({500, 0, 1}, "off to the side", {1, 1, 1, 1});
    EXPECT_TRUE(ui.BuildDrawList().vertices.empty());

    draw.Text({0, 0, 0}, "seen", {1, 1, 1, 1});
    EXPECT_FALSE(ui.BuildDrawList().vertices.empty());
    draw.enabled = false;
    EXPECT_TRUE(ui.BuildDrawList().vertices.empty()) << "kept labels are not drawn while the view is off";
}

TEST_F(DebugLabelTest, ALabelAtTheScreensEdgeIsShiftedInwardsWhole) {
    draw.enabled = true;
    // Points just inside the left, right and top edges of the 540x960 screen.
    for (const float sx : {2.0f, 538.0f}) {
        const Vec3 world = camera->ScreenToWorldPoint({sx, 950.0f, 10.0f});
        draw.Text(world, "Seek heard", {1, 1, 1, 1});
    }
    const ui::DrawList& list = ui.BuildDrawList();
    ASSERT_FALSE(list.vertices.empty());
    // Quads reach one pixel past their shape (the smoothing margin), and no further.
    for (const auto& v : list.vertices) {
        EXPECT_GE(v.position.x, -1.5f);
        EXPECT_LE(v.position.x, 541.5f);
        EXPECT_GE(v.position.y, -1.5f);
        EXPECT_LE(v.position.y, 961.5f);
    }
}
