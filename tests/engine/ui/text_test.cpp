// Labels: the font setting and its errors, measuring, alignment and the glyph passes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "UiFixture.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Sets or clears an environment variable for the life of the object.
struct EnvPatch {
    // `old` means something only when `had` is true.
    std::string name, old;
    // Tells an unset variable from one set to an empty string, so the destructor can put back
    // either state.
    bool had;
    EnvPatch(const char* n, const char* value) : name(n) {
        const char* o = std::getenv(n);
        had = o != nullptr;
        // The text is copied before the change below, because setenv and unsetenv may invalidate
        // the pointer getenv returned.
        if (had) old = o;
        // A null `value` asks for the variable to be absent; the last argument makes setenv
        // replace an existing value.
        if (value) setenv(n, value, 1);
        else unsetenv(n);
    }
    ~EnvPatch() {
        if (had) setenv(name.c_str(), old.c_str(), 1);
        else unsetenv(name.c_str());
    }
};

// Horizontal screen extent of the glyph quads of the last pass (the fill).
std::pair<float, float> GlyphSpan(const DrawList& list, size_t glyphsPerPass) {
    // The bounds start inverted so that the first vertex replaces both.
    float lo = 1e9f, hi = -1e9f;
    size_t quads = list.vertices.size() / 4;
    // Passes are stored one after another with four vertices per quad, so the fill is at the end:
    // with 6 quads and 2 glyphs per pass the loop reads quads 4 and 5. The list must hold at least
    // `glyphsPerPass` quads, since the subtraction is unsigned.
    for (size_t q = quads - glyphsPerPass; q < quads; ++q)
        for (int v = 0; v < 4; ++v) {
            lo = std::min(lo, list.vertices[q * 4 + v].position.x);
            hi = std::max(hi, list.vertices[q * 4 + v].position.x);
        }
    return {lo, hi};
}

}  // namespace

TEST_F(UiFixture, AMissingFontFileIsAClearErrorNamingThePathAndTheOverrides) {
    EnvPatch env(kFontEnvVar, nullptr);
    LogCapture log;
    ui.SetFontPath("/nowhere/NoSuchFont.ttf");
    std::string error;
    // Loading succeeds through the fallback and still fills `error`, so the return value alone
    // does not tell that the named file was missed.
    EXPECT_TRUE(ui.LoadFont(&error)) << "the packaged font stands in";
    for (const char* part : {"/nowhere/NoSuchFont.ttf", "HIDESEEK_FONT", "SetFontPath", "packaged font"})
        EXPECT_NE(error.find(part), std::string::npos) << part << " missing from: " << error;
    EXPECT_TRUE(log.Contains("/nowhere/NoSuchFont.ttf"));

    // Labels draw with the packaged font, and the error is not repeated every frame.
    log.Clear();
    // The log was emptied after loading, so the count at the end sees only what layout, drawing
    // and measuring write.
    Text& label = CreateText(root, "Label", "LEVEL 1", 60);
    label.rectTransform().sizeDelta = {800, 200};
    ui.Layout();
    for (int i = 0; i < 3; ++i) ui.BuildDrawList();
    EXPECT_FALSE(ui.drawList().vertices.empty());
    EXPECT_GT(label.PreferredSize().x, 0.0f);
    EXPECT_EQ(ui.defaultFont()->path(), kDefaultFontPath);
    EXPECT_EQ(log.Count("NoSuchFont"), 0);
}

TEST_F(UiFixture, TheFontPathComesFromTheSettingThenTheEnvironmentThenTheDefault) {
    {
        // Each block ends the life of its patch, so the variable is back to its former state
        // before the next step.
        EnvPatch env(kFontEnvVar, nullptr);
        EXPECT_EQ(ui.fontPath(), kDefaultFontPath);
    }
    {
        EnvPatch env(kFontEnvVar, "/tmp/from-env.ttf");
        EXPECT_EQ(ui.fontPath(), "/tmp/from-env.ttf");
        // Set while the variable is still patched, which shows that the setting wins over the
        // environment.
        ui.SetFontPath("/tmp/from-setting.ttf");
        EXPECT_EQ(ui.fontPath(), "/tmp/from-setting.ttf");
    }
    std::string error;
    ui.SetFontPath("/etc/hostname");  // exists but is no font
    // A file that exists but cannot be parsed takes the same fallback as a missing one, with a
    // different message.
    EXPECT_TRUE(ui.LoadFont(&error));
    EXPECT_NE(error.find("not a usable TrueType font"), std::string::npos) << error;
}

TEST_F(UiFixture, LabelsAlignTheirTextInsideTheirRectangle) {
    // With neither setting nor variable the default font is used, so the width limits below do not
    // depend on the machine.
    EnvPatch env(kFontEnvVar, nullptr);
    ASSERT_TRUE(ui.LoadFont()) << "the default font " << kDefaultFontPath << " is needed";
    Text& label = CreateText(root, "Label", "HIDE", 100);
    label.rectTransform().sizeDelta = {800, 200};  // x 140..940 on a 1080-wide screen
    const Vec2 size = label.PreferredSize();
    EXPECT_GT(size.x, 150.0f);
    EXPECT_LT(size.x, 400.0f);
    // One unwrapped line is as tall as the font size.
    EXPECT_NEAR(size.y, 100.0f, 1.0f);

    struct Case {
        HorizontalAlign align;
        float left, right;  // expected extent of the glyph boxes (they carry a margin)
    };
    const float margin = 25.0f;  // distance margin of a glyph box, generous
    // The rectangle is centred on x 540. For a text 300 wide the expected extents would be
    // 140..440, 390..690 and 640..940.
    const Case cases[] = {
        {HorizontalAlign::Left, 140, 140 + size.x},
        {HorizontalAlign::Center, 540 - size.x / 2, 540 + size.x / 2},
        {HorizontalAlign::Right, 940 - size.x, 940},
    };
    for (const Case& k : cases) {
        label.horizontalAlign = k.align;
        ui.Layout();
        // Four is the number of letters in HIDE, one quad each.
        auto [lo, hi] = GlyphSpan(ui.BuildDrawList(), 4);
        EXPECT_NEAR(lo, k.left, margin) << int(k.align);
        EXPECT_NEAR(hi, k.right, margin) << int(k.align);
    }
}

TEST_F(UiFixture, OutlineAndShadowDrawTheGlyphsUnderTheFill) {
    EnvPatch env(kFontEnvVar, nullptr);
    ASSERT_TRUE(ui.LoadFont());
    Text& label = CreateText(root, "Label", "A B", 80);  // two glyphs; the space has no quad
    label.color = {1, 1, 0, 1};
    ui.Layout();
    EXPECT_EQ(ui.BuildDrawList().vertices.size(), 2u * 4);
    label.outlineWidth = 4;
    label.shadowOffset = {0, -6};
    ui.Layout();
    const DrawList& list = ui.BuildDrawList();
    // Three passes of two glyphs with four vertices each: 24. Every pass takes 8, so indices 0, 8
    // and 16 are the same corner of the A in shadow, outline and fill.
    ASSERT_EQ(list.vertices.size(), 6u * 4);
    const UiVertex& shadow = list.vertices[0];
    const UiVertex& outline = list.vertices[8];
    const UiVertex& fill = list.vertices[16];
    EXPECT_EQ(fill.color, Vec4(1, 1, 0, 1));
    EXPECT_EQ(int(fill.shape.x), int(ShapeCode::Glyph));
    EXPECT_FLOAT_EQ(fill.shape.y, 0.5f);
    EXPECT_LT(outline.shape.y, 0.5f) << "the outline pass draws a bolder glyph";
    // Y grows upwards, so the shadow lies 6 units below the outline.
    EXPECT_NEAR(shadow.position.y - outline.position.y, -6.0f, 1e-3f);
}

TEST_F(UiFixture, WrappedLabelsBreakAtSpacesAndShrinkingLabelsFit) {
    EnvPatch env(kFontEnvVar, nullptr);
    ASSERT_TRUE(ui.LoadFont());
    Text& label = CreateText(root, "Label", "NO ENOUGH COIN", 60);
    label.rectTransform().sizeDelta = {300, 400};
    label.wrap = true;
    ui.Layout();
    const DrawList& list = ui.BuildDrawList();
    // Three lines: the first glyph of each starts a new row further down.
    float topRow = list.vertices[1].position.y, lastRow = list.vertices[list.vertices.size() - 3].position.y;
    // Indices 1 and size - 3 are the same corner of the first and last quad, here both an N. Two
    // line steps of 60 * 1.16 give 139.2; the tolerance stays well under one step of 69.6, so a
    // wrong line count fails.
    EXPECT_NEAR(topRow - lastRow, 2 * 60 * 1.16f, 20.0f);

    label.wrap = false;
    label.autoShrink = true;
    label.minFontSize = 10;
    ui.Layout();
    // Twelve letters (2 + 6 + 4); the spaces have no quads.
    auto [lo, hi] = GlyphSpan(ui.BuildDrawList(), 12);
    EXPECT_GT(lo, 390.0f - 20) << "fits the 300-unit width (x 390..690)";
    EXPECT_LT(hi, 690.0f + 20);
}
