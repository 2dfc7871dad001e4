// Screen layout: canvas scaling, anchors and pivots at several window sizes, the transform
// mirror, fills and group alpha as they reach the draw list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AllocationCounter.h"

#include "UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Compares origin and size to a hundredth of a unit, which absorbs float rounding from the canvas
// scale. The label tells which case of a loop failed.
void ExpectRect(const Rect& r, Vec2 min, Vec2 size, const std::string& what) {
    EXPECT_NEAR(r.min.x, min.x, 0.01f) << what;
    EXPECT_NEAR(r.min.y, min.y, 0.01f) << what;
    EXPECT_NEAR(r.size.x, size.x, 0.01f) << what;
    EXPECT_NEAR(r.size.y, size.y, 0.01f) << what;
}

// Bounds (min, max) of the vertex positions of quads [first, first + count).
std::pair<Vec2, Vec2> QuadBounds(const DrawList& list, size_t firstQuad, size_t quads = 1) {
    // The bounds start inverted so that the first vertex sets both corners. A quad is four
    // consecutive vertices, so quad 1 covers vertices 4 to 7; the caller must make sure that they
    // exist.
    Vec2 lo(1e9f), hi(-1e9f);
    for (size_t v = firstQuad * 4; v < (firstQuad + quads) * 4; ++v) {
        lo = glm::min(lo, list.vertices[v].position);
        hi = glm::max(hi, list.vertices[v].position);
    }
    return {lo, hi};
}

}  // namespace

TEST(CanvasScale, ExpandKeepsTheReferenceOnScreenAndMatchingBlendsInLogSpace) {
    struct Case {
        Vec2 screen;
        ScreenMatchMode mode;
        float match;
        float scale;
    };
    const auto E = ScreenMatchMode::Expand, M = ScreenMatchMode::MatchWidthOrHeight;
    // The expected values follow from a 1080x1920 reference. Expand takes the smaller ratio:
    // 1536x2048 gives 1.422 and 1.0667, so 1.0667. Matching blends the logarithms of both ratios:
    // 1080x2400 gives 1 and 1.25, and halfway is sqrt(1.25) = 1.118. For 1920x1080, 1.778 and
    // 0.5625 cancel out to 1.
    const Case cases[] = {
        {{1080, 1920}, E, 0, 1.0f},      {{540, 960}, E, 0, 0.5f},        {{1080, 2400}, E, 0, 1.0f},
        {{1536, 2048}, E, 0, 1.0666667f}, {{1920, 1080}, E, 0, 0.5625f},   {{1080, 2400}, M, 0.0f, 1.0f},
        {{1080, 2400}, M, 1.0f, 1.25f},  {{1080, 2400}, M, 0.5f, 1.118034f}, {{1920, 1080}, M, 0.5f, 1.0f},
    };
    World world;
    Canvas& c = CreateCanvas(world, "C");
    for (const Case& k : cases) {
        c.screenMatchMode = k.mode;
        c.matchWidthOrHeight = k.match;
        // The screen size is passed in, so the scale can be tested without resizing a screen or
        // running a layout.
        EXPECT_NEAR(c.ScaleFactorFor(k.screen), k.scale, 1e-4f) << k.screen.x << "x" << k.screen.y << " mode " << int(k.mode) << " m=" << k.match;
    }
}

TEST_F(UiFixture, AnchoredElementsKeepTheirPlacesAtEveryWindowSize) {
    // A badge in the top-left corner, a bar stretched along the bottom, and a dot on the
    // right edge of a centred box that is scaled 2x and turned 90 degrees.
    RectTransform& badge = CreateElement(root, "Badge");
    // Anchor and pivot are both the top-left corner, so the offset (20, -20) is the gap from that
    // corner and the badge hangs down from it.
    badge.SetAnchor({0, 1});
    badge.pivot = {0, 1};
    badge.anchoredPosition = {20, -20};
    badge.sizeDelta = {200, 100};
    RectTransform& bar = CreateElement(root, "Bar");
    bar.SetAnchors({0, 0}, {1, 0});
    bar.pivot = {0.5f, 0};
    bar.anchoredPosition = {0, 30};
    // On a stretched axis sizeDelta is added to the span between the anchors, so -20 makes the bar
    // 20 units narrower than the canvas, 10 on each side because the pivot is centred.
    bar.sizeDelta = {-20, 150};
    RectTransform& box = CreateElement(root, "Box");
    box.sizeDelta = {400, 400};
    box.SetScale({2, 2});
    // The quarter turn carries the box's right edge to the top. That edge is 200 units from the
    // centre, doubled to 400 by the scale, so the dot belongs 400 units straight above the centre
    // of the screen.
    box.SetRotation(90);
    RectTransform& dot = CreateElement(box, "Dot");
    dot.SetAnchor({1, 0.5f});
    dot.sizeDelta = {10, 10};

    struct Case {
        Vec2 screen;
        float scale;
    };
    for (const Case& k : {Case{{1080, 1920}, 1.0f}, Case{{540, 960}, 0.5f}, Case{{1920, 1080}, 0.5625f}}) {
        SetScreen(k.screen);
        const float s = k.scale;
        const std::string at = std::to_string(int(k.screen.x)) + "x" + std::to_string(int(k.screen.y));
        // The canvas is measured in reference units, so its size times the scale must give back
        // the window: at 1920x1080 it is about 3413 units wide, and 3413.33 * 0.5625 = 1920.
        EXPECT_NEAR(canvas.size().x * s, k.screen.x, 0.01f) << at;
        // The bottom edge lies 20 + 100 = 120 units below the top. At 540x960 that is 960 - 60 =
        // 900 pixels up, and the badge measures 100x50.
        ExpectRect(badge.ScreenBounds(), {20 * s, k.screen.y - 120 * s}, Vec2(200, 100) * s, "badge " + at);
        ExpectRect(bar.ScreenBounds(), {10 * s, 30 * s}, {k.screen.x - 20 * s, 150 * s}, "bar " + at);
        Vec2 dotCentre = dot.screenPosition();
        EXPECT_NEAR(dotCentre.x, k.screen.x / 2, 0.01f) << at;
        EXPECT_NEAR(dotCentre.y, k.screen.y / 2 + 400 * s, 0.01f) << at;
        // The dot is 10 units, doubled by its parent's scale.
        EXPECT_NEAR(dot.ScreenBounds().size.x, 20 * s, 0.01f) << at;
    }
}

TEST_F(UiFixture, StretchedElementsKeepTheirInsetsWithAnyPivot) {
    RectTransform& panel = CreateElement(root, "Panel");
    // An off-centre pivot exposes any inset arithmetic that assumes the pivot is in the middle.
    panel.pivot = {0.2f, 0.9f};
    // The insets are left, bottom, right, top. The expected rectangle therefore starts at (10, 20)
    // and loses 10 + 30 in width and 20 + 40 in height.
    panel.Stretch(10, 20, 30, 40);
    ui.Layout();
    ExpectRect(panel.ScreenBounds(), {10, 20}, {1080 - 40, 1920 - 60}, "panel");
}

// An element shown for the first time (never laid out) lands on the screen point asked for,
// whatever its anchors and pivot, as one that was laid out does.
TEST_F(UiFixture, ScreenPositionOfAnElementNotYetLaidOut) {
    struct Case {
        Vec2 anchor, pivot, screen;
    };
    const Case cases[] = {{{0.5f, 0.5f}, {0.5f, 0.5f}, {300, 400}},
                          {{1, 1}, {1, 0.5f}, {120, 1700}},
                          {{0, 0}, {0, 1}, {900, 80}}};
    RectTransform& panel = CreateElement(root, "Panel");
    // Insets on the left and bottom only move the parent's origin and centre away from the
    // screen's, so mixing up parent and screen coordinates would show.
    panel.Stretch(40, 100, 0, 0);
    ui.Layout();
    for (const Case& c : cases) {
        RectTransform& e = CreateElement(panel, "Late");
        e.SetAnchor(c.anchor);
        e.pivot = c.pivot;
        // A position far from each target, so the check passes only if SetScreenPosition really
        // replaces it.
        e.anchoredPosition = {-999, 777};
        // Deactivated before its first layout, so the layout that follows runs while the element
        // is hidden and it reaches SetScreenPosition never laid out.
        e.gameObject().SetActive(false);
        ui.Layout();
        e.gameObject().SetActive(true);
        // No layout runs between activation and this call, so the conversion can't lean on a
        // rectangle computed earlier for this element.
        e.SetScreenPosition(c.screen);
        ui.Layout();
        EXPECT_NEAR(e.screenPosition().x, c.screen.x, 1e-3f);
        EXPECT_NEAR(e.screenPosition().y, c.screen.y, 1e-3f);
    }
}

TEST_F(UiFixture, WritingTheTransformMovesTheElementAndScreenPositionsRoundTrip) {
    RectTransform& e = CreateElement(root, "E");
    e.anchoredPosition = {100, 50};
    ui.Layout();
    Vec3 p = e.transform().localPosition();
    EXPECT_NEAR(p.x, 100, 1e-3f);
    // The mirror works both ways: layout writes the element's position to the Transform, and a
    // Transform moved from outside is taken back into anchoredPosition at the next layout. Here
    // (100, 50) plus (-30, 10) gives (70, 60).
    e.transform().SetLocalPosition(p + Vec3(-30, 10, 0));
    ui.Layout();
    EXPECT_NEAR(e.anchoredPosition.x, 70, 1e-3f);
    EXPECT_NEAR(e.anchoredPosition.y, 60, 1e-3f);

    // Setting the position and reading it back must agree once a layout has run in between.
    e.SetScreenPosition({300, 400});
    ui.Layout();
    EXPECT_NEAR(e.screenPosition().x, 300, 1e-3f);
    EXPECT_NEAR(e.screenPosition().y, 400, 1e-3f);

    // Under a root canvas the world position of the Transform is the pivot's screen pixel,
    // so world-space moves between elements work at any window size.
    SetScreen({540, 960});
    RectTransform& child = CreateElement(e, "Child");
    // The child hangs on its parent's top-right corner, so its world position differs from the
    // parent's, and at this window size the canvas scale is 0.5 rather than 1.
    child.SetAnchor({1, 1});
    ui.Layout();
    Vec3 world = child.transform().position();
    EXPECT_NEAR(world.x, child.screenPosition().x, 1e-3f);
    EXPECT_NEAR(world.y, child.screenPosition().y, 1e-3f);
    // A world-space write has to pass back through the parent and the canvas scale to land on
    // exactly this pixel.
    child.transform().SetPosition({100, 120, 0});
    ui.Layout();
    EXPECT_NEAR(child.screenPosition().x, 100, 1e-3f);
    EXPECT_NEAR(child.screenPosition().y, 120, 1e-3f);
}

TEST_F(UiFixture, FillAmountCutsTheImageFromItsOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Vec2 min, max;  // expected screen bounds of the drawn quad; empty (no quad) when min > max
    };
    // A 400 x 100 bar centred on a 1080 x 1920 screen spans x 340..740, y 910..1010.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.25f, {340, 910}, {440, 1010}},
        {FillMethod::Horizontal, 1, 0.25f, {640, 910}, {740, 1010}},
        {FillMethod::Vertical, 0, 0.5f, {340, 910}, {740, 960}},
        {FillMethod::Vertical, 1, 0.5f, {340, 960}, {740, 1010}},
        {FillMethod::Horizontal, 0, 1.0f, {340, 910}, {740, 1010}},
        {FillMethod::Horizontal, 0, 0.0f, {1, 1}, {0, 0}},
        {FillMethod::Radial360, 2, 0.3f, {340, 910}, {740, 1010}},  // cut in the shader
    };
    // The table's bounds follow from the bar's size: a quarter of 400 is 100, so a horizontal fill
    // covers 340 to 440 from origin 0 and 640 to 740 from origin 1. Half of the height of 100 ends
    // at y 960 from below or starts there from above.
    Image& bar = CreateImage(root, "Bar", {1, 1, 1, 1});
    bar.rectTransform().sizeDelta = {400, 100};
    bar.type = ImageType::Filled;
    for (const Case& k : cases) {
        bar.fillMethod = k.method;
        bar.fillOrigin = k.origin;
        bar.SetFillAmount(k.amount);
        ui.Layout();
        const DrawList& list = ui.BuildDrawList();
        const std::string what = "method " + std::to_string(int(k.method)) + " origin " + std::to_string(k.origin) +
                                 " amount " + std::to_string(k.amount);
        // An empty fill must emit no quad at all, not one of zero width. The loop moves on here
        // because there are no vertices to read.
        if (k.min.x > k.max.x) {
            EXPECT_TRUE(list.vertices.empty()) << what;
            continue;
        }
        // A fatal assertion, because the reads below index these four vertices directly.
        ASSERT_EQ(list.vertices.size(), 4u) << what;
        auto [lo, hi] = QuadBounds(list, 0);
        EXPECT_NEAR(lo.x, k.min.x, 0.01f) << what;
        EXPECT_NEAR(lo.y, k.min.y, 0.01f) << what;
        EXPECT_NEAR(hi.x, k.max.x, 0.01f) << what;
        EXPECT_NEAR(hi.y, k.max.y, 0.01f) << what;
        // For a radial fill the quad stays whole and the vertices carry the cut: x holds the
        // amount and w is 1. The straight fills have already shortened the quad, so their w must
        // be 0 or the image would be cut twice.
        const Vec4 fill = list.vertices[0].fill;
        if (k.method == FillMethod::Radial360) {
            EXPECT_FLOAT_EQ(fill.x, 0.3f) << what;
            EXPECT_FLOAT_EQ(fill.w, 1.0f) << what;
        } else {
            EXPECT_FLOAT_EQ(fill.w, 0.0f) << what;
        }
    }
    // Amounts above 1 are clamped by the setter, so the stored field reads 1.
    bar.SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(bar.fillAmount, 1.0f);
}

TEST_F(UiFixture, GroupAlphaMultipliesEveryGraphicBelowIt) {
    RectTransform& outer = CreateElement(root, "Outer");
    CanvasGroup& og = outer.gameObject().AddComponent<CanvasGroup>();
    og.alpha = 0.5f;
    RectTransform& inner = CreateElement(outer, "Inner");
    CanvasGroup& ig = inner.gameObject().AddComponent<CanvasGroup>();
    ig.alpha = 0.5f;
    Image& img = CreateImage(inner, "Img", {1, 0, 0, 0.8f});
    Image& sibling = CreateImage(outer, "Sibling", {0, 1, 0, 1});
    Image& hidden = CreateImage(outer, "Hidden", {0, 0, 1, 1});
    hidden.gameObject().SetActive(false);

    struct Case {
        bool ignoreParent;
        float imgAlpha, siblingAlpha;
    };
    // Nested group alphas multiply: the image's 0.8 becomes 0.8 * 0.5 * 0.5 = 0.2. When the inner
    // group ignores its parents only its own 0.5 applies, giving 0.4. The sibling sits outside the
    // inner group and stays at 0.5 in both cases.
    for (const Case& k : {Case{false, 0.8f * 0.25f, 0.5f}, Case{true, 0.8f * 0.5f, 0.5f}}) {
        ig.ignoreParentGroups = k.ignoreParent;
        ui.Layout();
        const DrawList& list = ui.BuildDrawList();
        // Two visible images make two quads, or eight vertices; the hidden one would make it
        // twelve. The size is asserted first because vertex 4 is read below.
        ASSERT_EQ(list.vertices.size(), 8u) << "the inactive image is not drawn";
        // Hierarchy order: Inner/Img first, then Sibling.
        EXPECT_NEAR(list.vertices[0].color.a, k.imgAlpha, 1e-5f);
        EXPECT_NEAR(list.vertices[4].color.a, k.siblingAlpha, 1e-5f);
        EXPECT_NEAR(img.EffectiveColor().a, k.imgAlpha, 1e-5f);
        // Groups scale only the alpha, so the green channel must stay at full strength.
        EXPECT_NEAR(sibling.EffectiveColor().g, 1.0f, 1e-5f);
    }
}

TEST_F(UiFixture, CanvasesDrawInSortOrderAndInactiveCanvasesNotAtAll) {
    Canvas& top = CreateCanvas(t.world, "Top", 5);
    // This image is created before the one on the order 0 canvas but has to be drawn after it, so
    // the canvases' order decides and not the order in which images were made.
    CreateImage(top.rectTransform(), "A", {0, 0, 1, 1});
    CreateImage(root, "B", {1, 0, 0, 1});
    ui.Layout();
    const DrawList& list = ui.BuildDrawList();
    ASSERT_EQ(list.vertices.size(), 8u);
    EXPECT_EQ(list.vertices[0].color.r, 1.0f) << "order 0 first";
    // Vertex 4 is the first of the second quad, which belongs to the canvas drawn last.
    EXPECT_EQ(list.vertices[4].color.b, 1.0f) << "order 5 last, on top";
    top.gameObject().SetActive(false);
    ui.Layout();
    // Only the quad of the canvas that is still active remains.
    EXPECT_EQ(ui.BuildDrawList().vertices.size(), 4u);
}


TEST_F(UiFixture, LayoutDrawListAndHitTestsAllocateNothingOnceWarm) {
    // The font is loaded up front, and a failure ends the test here: without glyphs the labels
    // would not exercise the text path.
    ASSERT_TRUE(ui.LoadFont());
    // The elements vary so that several paths run in the measured loop: even ones fill radially,
    // odd ones horizontally, every third label wraps, and all have shadows and outlined text.
    for (int i = 0; i < 20; ++i) {
        Image& img = CreateImage(root, "Img", {1, 1, 1, 1}, ImageShape::RoundedRectangle);
        img.rectTransform().anchoredPosition = {0, i * 40.0f};
        img.type = ImageType::Filled;
        img.fillMethod = i % 2 ? FillMethod::Horizontal : FillMethod::Radial360;
        img.fillAmount = 0.5f;
        img.shadowOffset = {0, -4};
        Text& label = CreateText(img.rectTransform(), "Label", "0:19 LEVEL", 40);
        label.outlineWidth = 2;
        label.wrap = i % 3 == 0;
    }
    CreateJoystick(root, "Joystick");
    CreateButton(root, "Button", "OK");
    for (int i = 0; i < 3; ++i) {  // warm: glyphs baked, lists grown
        ui.Layout();
        ui.BuildDrawList();
    }
    // Only the difference between two readings counts, so the allocations made while building and
    // warming up don't matter.
    long before = AllocationCount();
    for (int i = 0; i < 10; ++i) {
        ui.Layout();
        ui.BuildDrawList();
        // Hit tests are not part of the warm-up, so even the first one must allocate nothing. The
        // point moves up a pixel each time, from y 900 to 909.
        ui.IsPointerOverControl({540.0f, 900.0f + i});
    }
    EXPECT_EQ(AllocationCount() - before, 0);
}

TEST_F(UiFixture, ElementsBuiltUnderAHiddenParentCanBeSetUpAtOnce) {
    // A dialog is built hidden: its graphics wait for activation before their OnCreate, yet
    // the builder sets their rectangles straight away.
    RectTransform& dialog = CreateElement(root, "Dialog");
    dialog.Stretch();
    // Hidden before any child is added, so the children are created under an inactive parent.
    dialog.gameObject().SetActive(false);
    Image& face = CreateImage(dialog, "Face", {1, 1, 0, 1}, ImageShape::Circle);
    // Anchor and pivot at the bottom-left corner make the expected bounds simply the position
    // (100, 200) and the size, since the canvas scale is 1 at this screen size.
    face.rectTransform().SetAnchor({0, 0});
    face.rectTransform().pivot = {0, 0};
    face.rectTransform().anchoredPosition = {100, 200};
    face.rectTransform().sizeDelta = {50, 50};
    Text& label = CreateText(dialog, "Label", "hi", 40);
    label.rectTransform().anchoredPosition = {0, -300};
    dialog.gameObject().SetActive(true);
    // SetScreen also runs the layout, the first one after the dialog becomes active.
    SetScreen({1080, 1920});
    ExpectRect(face.rectTransform().ScreenBounds(), {100, 200}, {50, 50}, "face");
    // The rectangle reached through the label while it was hidden must be the object's own
    // component, not a second one, or the settings made then would be lost.
    EXPECT_EQ(&label.rectTransform(), label.gameObject().GetComponent<RectTransform>());
}

// A laid-out element keeps its rectangle and matrices while nothing they are computed from
// changed; each input changed after a steady layout must show at the next layout exactly as
// on an element that had it from the start (a stale layout would keep the old place).
TEST_F(UiFixture, ASteadyLayoutFollowsEachInputThatChanges) {
    // Three levels, so that a change to the top one has to travel through an unchanged middle
    // element to reach the child being measured.
    struct Tree {
        RectTransform *grand, *parent, *child;
    };
    // Builds identical trees apart from the names. The parent's insets leave it 360x240 inside the
    // 400x300 grandparent, and the child is anchored to its bottom-right corner.
    auto build = [&](const std::string& name) {
        Tree tree{};
        tree.grand = &CreateElement(root, name + "Grand");
        tree.grand->SetSize({400, 300});
        tree.parent = &CreateElement(*tree.grand, name + "Parent");
        tree.parent->Stretch(10, 20, 30, 40);
        tree.child = &CreateElement(*tree.parent, name + "Child");
        tree.child->SetAnchor({1, 0});
        tree.child->anchoredPosition = {-30, 40};
        tree.child->SetSize({50, 60});
        return tree;
    };
    // Each entry changes one input by itself, so a failure names the input that the kept layout
    // missed. The same function is applied to both trees.
    const std::vector<std::pair<std::string, std::function<void(Tree&)>>> changes = {
        {"grandparent moved", [](Tree& tree) { tree.grand->anchoredPosition = {25, -15}; }},
        {"grandparent resized", [](Tree& tree) { tree.grand->SetSize({500, 200}); }},
        {"grandparent scaled", [](Tree& tree) { tree.grand->SetScale({1.5f, 0.5f}); }},
        {"parent inset", [](Tree& tree) { tree.parent->sizeDelta = {-60, -10}; }},
        {"parent rotated", [](Tree& tree) { tree.parent->SetRotation(30); }},
        {"anchors", [](Tree& tree) { tree.child->SetAnchors({0.2f, 0.1f}, {0.6f, 0.9f}); }},
        {"pivot", [](Tree& tree) { tree.child->pivot = {0, 1}; }},
        {"size", [](Tree& tree) { tree.child->SetSize({70, 20}); }},
        {"anchored position", [](Tree& tree) { tree.child->anchoredPosition = {5, 5}; }},
        {"rotation", [](Tree& tree) { tree.child->SetRotation(-45); }},
        {"scale", [](Tree& tree) { tree.child->SetScale({2, 3}); }},
        {"press scale", [](Tree& tree) { tree.child->SetPressScale(0.9f); }},
        {"screen size", [&](Tree&) { SetScreen({720, 1280}); }},
    };
    int n = 0;
    for (const auto& [what, change] : changes) {
        // Every pass starts from the same window size, since an entry may change it.
        SetScreen({1080, 1920});
        Tree steady = build("Steady" + std::to_string(n));
        ui.Layout();
        // The second layout runs with nothing changed, so the change below meets an element that
        // has already settled.
        ui.Layout();
        change(steady);
        ui.Layout();
        Tree fresh = build("Fresh" + std::to_string(n++));
        // The fresh tree gets its change before its first layout, so its result is computed from
        // the final values and can serve as the expected one.
        change(fresh);
        ui.Layout();
        // Corners are compared one by one because a bounding box could hide a difference in
        // rotation.
        const auto a = steady.child->ScreenCorners(), b = fresh.child->ScreenCorners();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(a[i].x, b[i].x, 1e-3f) << what << ", corner " << i;
            EXPECT_NEAR(a[i].y, b[i].y, 1e-3f) << what << ", corner " << i;
        }
        // The element's own rectangle is checked as well, since the corners also depend on the
        // matrices and could not tell which of the two was stale.
        ExpectRect(steady.child->rect(), fresh.child->rect().min, fresh.child->rect().size, what);
    }
}
