// The screen toolkit drawn with real OpenGL on the offscreen driver: a phone game screen
// (labels, buttons, a filled bar, a radial countdown, every procedural shape, a camera's
// picture in a raw image and a deflected joystick) is rendered, saved as a PNG for a look,
// and checked pixel by pixel where the answer is known.
#include <gtest/gtest.h>

#include <filesystem>

#include "GlTestContext.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

using namespace engine;
using namespace engine::ui;
using render::colors::Hex;

namespace {

struct TestScreen {
    Image* barFill = nullptr;
    Image* ring = nullptr;
    Button* hide = nullptr;
    Button* seek = nullptr;
    Joystick* stick = nullptr;
    Text* level = nullptr;
    RectTransform* preview = nullptr;
};

Text& Label(RectTransform& parent, const char* name, const char* text, float size, Vec2 anchor, Vec2 pos) {
    Text& t = CreateText(parent, name, text, size);
    t.rectTransform().SetAnchor(anchor);
    t.rectTransform().anchoredPosition = pos;
    t.rectTransform().sizeDelta = {900, size * 1.4f};
    return t;
}

TestScreen BuildScreen(World& world, std::shared_ptr<render::RenderTexture> preview) {
    TestScreen s;
    Canvas& canvas = CreateCanvas(world, "PlayView");
    RectTransform& root = canvas.rectTransform();

    // Sky-to-grass backdrop: a small gradient texture stretched over the screen.
    auto sky = std::make_shared<render::Texture>(1, 64);
    for (int y = 0; y < 64; ++y) {
        float t = y / 63.0f;
        Vec4 c = glm::mix(Vec4(0.55f, 0.85f, 0.45f, 1), Vec4(0.35f, 0.7f, 0.98f, 1), glm::smoothstep(0.25f, 0.75f, t));
        sky->pixels().SetPixel(0, y, glm::u8vec4(c * 255.0f));
    }
    sky->Apply();
    RawImage& back = root.world().CreateObject("Backdrop").AddComponent<RawImage>();
    back.transform().SetParent(&root.transform(), false);
    back.texture = sky;
    back.rectTransform().Stretch();
    back.raycastTarget = false;

    // Top bar: level pill, coin counter, pause button.
    Image& pill = CreateImage(root, "LevelPill", Hex(0x2b2d42, 0.75f), ImageShape::RoundedRectangle);
    pill.rectTransform().SetAnchor({0.5f, 1});
    pill.rectTransform().anchoredPosition = {0, -110};
    pill.rectTransform().sizeDelta = {380, 110};
    pill.cornerRadius = 55;
    s.level = &Label(pill.rectTransform(), "TextLevel", "LEVEL 12", 64, {0.5f, 0.5f}, {0, 0});
    s.level->outlineWidth = 4;
    s.level->outlineColor = Hex(0x000000, 0.5f);

    Image& coinBox = CreateImage(root, "CoinBox", Hex(0x2b2d42, 0.75f), ImageShape::RoundedRectangle);
    coinBox.rectTransform().SetAnchor({1, 1});
    coinBox.rectTransform().pivot = {1, 1};
    coinBox.rectTransform().anchoredPosition = {-40, -55};
    coinBox.rectTransform().sizeDelta = {300, 110};
    coinBox.cornerRadius = 55;
    Image& coin = CreateImage(coinBox.rectTransform(), "Coin", Hex(0xffc83d), ImageShape::Coin);
    coin.rectTransform().SetAnchor({0, 0.5f});
    coin.rectTransform().anchoredPosition = {58, 0};
    coin.rectTransform().sizeDelta = {86, 86};
    Text& coins = Label(coinBox.rectTransform(), "TextCoin", "1250", 60, {1, 0.5f}, {-25, 0});
    coins.horizontalAlign = HorizontalAlign::Right;
    coins.rectTransform().pivot = {1, 0.5f};
    coins.rectTransform().sizeDelta = {180, 90};

    Button& pause = CreateButton(root, "BtnPause", "II", Hex(0xffffff));
    pause.gameObject().GetComponent<RectTransform>()->SetAnchor({0, 1});
    pause.gameObject().GetComponent<RectTransform>()->pivot = {0, 1};
    pause.gameObject().GetComponent<RectTransform>()->anchoredPosition = {40, -55};
    pause.gameObject().GetComponent<RectTransform>()->sizeDelta = {110, 110};
    pause.gameObject().GetComponent<Image>()->cornerRadius = 30;
    pause.gameObject().GetComponentInChildren<Text>()->color = Hex(0x2b2d42);
    pause.gameObject().GetComponentInChildren<Text>()->outlineWidth = 0;

    // Timer: a track, a filled bar two thirds full, the clock text.
    Image& track = CreateImage(root, "TimeTrack", Hex(0x1d1f33, 0.55f), ImageShape::RoundedRectangle);
    track.rectTransform().SetAnchor({0.5f, 1});
    track.rectTransform().anchoredPosition = {0, -260};
    track.rectTransform().sizeDelta = {760, 64};
    track.cornerRadius = 32;
    track.outlineWidth = 5;
    track.outlineColor = Hex(0xffffff, 0.9f);
    Image& fill = CreateImage(track.rectTransform(), "ImageTimeProgress", Hex(0x5ee35e), ImageShape::RoundedRectangle);
    fill.rectTransform().Stretch(8, 8, 8, 8);
    fill.cornerRadius = 24;
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0.65f;
    s.barFill = &fill;
    Text& clock = Label(root, "TextTime", "0:19", 72, {0.5f, 1}, {0, -360});
    clock.outlineWidth = 5;
    clock.outlineColor = Hex(0x1d1f33, 0.8f);
    clock.shadowOffset = {0, -6};

    // Caught-count icons: three caught (yellow), three to go.
    for (int i = 0; i < 6; ++i) {
        Image& icon = CreateImage(root, "Count", i < 3 ? Hex(0xffeb04) : Hex(0xffffff, 0.45f), ImageShape::Circle);
        icon.rectTransform().SetAnchor({0.5f, 1});
        icon.rectTransform().anchoredPosition = {(i - 2.5f) * 95.0f, -470};
        icon.rectTransform().sizeDelta = {70, 70};
        icon.outlineWidth = 4;
        icon.outlineColor = Hex(0x1d1f33, 0.7f);
    }

    // A radial countdown ring with its number, and a star rating row.
    Image& ringBack = CreateImage(root, "CountdownBack", Hex(0x1d1f33, 0.5f), ImageShape::Circle);
    ringBack.rectTransform().anchoredPosition = {0, 330};
    ringBack.rectTransform().sizeDelta = {260, 260};
    Image& ring = CreateImage(ringBack.rectTransform(), "CountdownRing", Hex(0xff5a5f), ImageShape::Circle);
    ring.rectTransform().sizeDelta = {260, 260};
    ring.ringThickness = 26;
    ring.type = ImageType::Filled;
    ring.fillMethod = FillMethod::Radial360;
    ring.fillOrigin = 2;  // from the top, clockwise
    ring.fillAmount = 0.75f;
    s.ring = &ring;
    Text& digit = Label(ringBack.rectTransform(), "TextCountdown", "3", 150, {0.5f, 0.5f}, {0, 0});
    digit.outlineWidth = 6;
    digit.outlineColor = Hex(0x1d1f33);
    for (int i = 0; i < 5; ++i) {
        Image& star = CreateImage(root, "Star", i < 4 ? Hex(0xffc83d) : Hex(0xffffff, 0.5f), ImageShape::Star);
        star.rectTransform().anchoredPosition = {(i - 2) * 110.0f, 120};
        star.rectTransform().sizeDelta = {100, 100};
        star.shadowOffset = {0, -6};
    }

    // Mode buttons with icons, and a locked skin slot showing a camera's picture.
    s.hide = &CreateButton(root, "BtnHide", "HIDE", Hex(0x3ecf6e));
    s.seek = &CreateButton(root, "BtnSeek", "SEEK", Hex(0xff6b4a));
    for (auto [b, x] : {std::pair{s.hide, -215.0f}, std::pair{s.seek, 215.0f}}) {
        auto* rt = b->gameObject().GetComponent<RectTransform>();
        rt->anchoredPosition = {x, -110};
        rt->sizeDelta = {380, 150};
        b->gameObject().GetComponentInChildren<Text>()->rectTransform().Stretch(70, 0, 0, 0);
        Image& arrow = CreateImage(*rt, "Icon", Hex(0xffffff), ImageShape::Arrow);
        arrow.rectTransform().SetAnchor({0, 0.5f});
        arrow.rectTransform().anchoredPosition = {75, 0};
        arrow.rectTransform().sizeDelta = {56, 80};
        if (b == s.seek) arrow.rectTransform().SetRotation(-90);
    }
    Image& slot = CreateImage(root, "SkinSlot", Hex(0xffffff), ImageShape::RoundedRectangle);
    slot.rectTransform().anchoredPosition = {0, -370};
    slot.rectTransform().sizeDelta = {230, 230};
    slot.cornerRadius = 36;
    slot.outlineWidth = 6;
    slot.outlineColor = Hex(0x2b2d42, 0.8f);
    RawImage& pic = slot.gameObject().world().CreateObject("Preview").AddComponent<RawImage>();
    pic.transform().SetParent(&slot.transform(), false);
    pic.rectTransform().Stretch(14, 14, 14, 14);
    pic.texture = preview;
    s.preview = &pic.rectTransform();
    Image& lock = CreateImage(slot.rectTransform(), "Lock", Hex(0xffd166), ImageShape::Lock);
    lock.rectTransform().SetAnchor({1, 1});
    lock.rectTransform().anchoredPosition = {-10, -10};
    lock.rectTransform().sizeDelta = {80, 96};
    lock.shadowOffset = {0, -5};

    // The joystick over the lower screen, and a hint.
    s.stick = &CreateJoystick(root, "Joystick");
    s.stick->gameObject().GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 0.4f});
    s.stick->gameObject().GetComponent<RectTransform>()->sizeDelta = {0, 0};
    Text& hint = Label(root, "Hint", "DRAG TO MOVE", 54, {0.5f, 0}, {0, 90});
    hint.color = Hex(0xffffff, 0.9f);
    hint.outlineWidth = 4;
    hint.outlineColor = Hex(0x1d1f33, 0.6f);
    return s;
}

// Colour of the screen pixel under a point given in an element's own units.
Vec4 PixelAt(const render::Image& img, const RectTransform& rt, Vec2 local) {
    Vec2 p = rt.LocalToScreen(local);
    return img.GetColor(static_cast<int>(p.x), static_cast<int>(p.y));
}

void ExpectNear(Vec4 got, Vec4 want, float tol, const char* what) {
    EXPECT_NEAR(got.r, want.r, tol) << what;
    EXPECT_NEAR(got.g, want.g, tol) << what;
    EXPECT_NEAR(got.b, want.b, tol) << what;
}

}  // namespace

// The desktop window and a tall phone (the canvas gains height there).
class ScreenRender : public testing::TestWithParam<glm::ivec2> {};

TEST_P(ScreenRender, ATestScreenDrawsLabelsButtonsFillsAndTheJoystick) {
    const glm::ivec2 size = GetParam();
    render::OffscreenGlContext gl(size.x, size.y);
    GLTEST_REQUIRE_CONTEXT(gl);
    World world;
    ASSERT_TRUE(gltest::UseGl(world, size));
    auto& rs = render::RenderSystem::Of(world);
    auto& input = input::Input::Of(world);
    input.SetScreenSize(Vec2(size));
    auto& ui = UiSystem::Of(world);
    ASSERT_TRUE(ui.LoadFont()) << "needs " << ui.fontPath();

    // A camera draws a little scene into the preview target that a raw image shows.
    auto preview = std::make_shared<render::RenderTexture>(128, 128, 16);
    auto& camObj = world.CreateObject("PreviewCamera");
    auto& cam = camObj.AddComponent<render::Camera>();
    cam.targetTexture = preview;
    cam.clearFlags = render::CameraClearFlags::SolidColor;
    cam.backgroundColor = Hex(0x8ecae6);
    camObj.transform().SetPosition({0, 0.6f, -3});
    camObj.transform().LookAt({0, 0.5f, 0});
    auto& body = world.CreateObject("Body").AddComponent<render::MeshRenderer>();
    body.mesh = render::Mesh::Box({1, 1.4f, 1});
    body.sharedMaterials = {render::Material::Create("Lit", Hex(0xf4a261))};
    body.transform().SetPosition({0, 0.5f, 0});
    body.transform().SetEulerAngles({0, 30, 0});

    TestScreen s = BuildScreen(world, preview);
    int seekClicks = 0;
    s.seek->onClick.AddListener([&] { ++seekClicks; });
    world.Tick(1.0f / 60);

    // Press the joystick area and drag the knob up and right.
    const float px = ui.screenSize().x / 1080.0f;  // pixels per canvas unit (width matched here)
    const Vec2 stickAt = Vec2(320, 440) * px;
    const Vec2 dragTo = stickAt + Vec2(80, 110) * px;
    input.PointerDown(stickAt);
    world.Tick(1.0f / 60);
    input.PointerMove(dragTo);
    world.Tick(1.0f / 60);
    EXPECT_TRUE(s.stick->touched());
    EXPECT_GT(s.stick->Horizontal(), 1.0f);
    EXPECT_GT(s.stick->Vertical(), 1.5f);

    const std::string name = "ui_test_screen_" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png";
    const std::string path = (std::filesystem::current_path() / name).string();
    rs.RequestScreenshot(path);
    world.Tick(1.0f / 60);
    ASSERT_TRUE(std::filesystem::exists(path));
    render::Image shot;
    ASSERT_TRUE(rs.ReadScreen(shot));
    Log::Info("ui test screen written to {}", path);

    // The bar is 65 % filled from the left: green at 30 %, the dark track at 90 %.
    const RectTransform& bar = s.barFill->rectTransform();
    const Rect br = bar.rect();
    ExpectNear(PixelAt(shot, bar, {br.min.x + br.size.x * 0.3f, 0}), Hex(0x5ee35e), 0.06f, "filled part of the bar");
    EXPECT_LT(PixelAt(shot, bar, {br.min.x + br.size.x * 0.9f, 0}).g, 0.75f) << "the empty part shows the dark track";
    // The ring is 75 % filled clockwise from the top: the right side is red, the upper-left
    // quarter is not.
    const RectTransform& ring = s.ring->rectTransform();
    ExpectNear(PixelAt(shot, ring, {117, 0}), Hex(0xff5a5f), 0.08f, "ring on the right");
    EXPECT_LT(PixelAt(shot, ring, {-83, 83}).r, 0.7f) << "no ring in the unfilled quarter";
    // Button bodies away from their labels.
    ExpectNear(PixelAt(shot, *s.hide->gameObject().GetComponent<RectTransform>(), {160, 55}), Hex(0x3ecf6e), 0.06f, "HIDE");
    ExpectNear(PixelAt(shot, *s.seek->gameObject().GetComponent<RectTransform>(), {160, 55}), Hex(0xff6b4a), 0.06f, "SEEK");
    // The knob is bright white where the drag put it.
    Vec4 k = PixelAt(shot, *s.stick->handle, {0, 0});
    EXPECT_GT(k.r + k.g + k.b, 2.6f) << "knob";
    EXPECT_NEAR(glm::distance(s.stick->handle->screenPosition(), dragTo), 0.0f, 1.0f) << "within its range, the knob is under the finger";
    // The level label puts white glyph pixels inside its pill.
    Rect lb = s.level->rectTransform().ScreenBounds();
    int white = 0;
    for (int y = int(lb.min.y); y < int(lb.max().y); ++y)
        for (int x = int(lb.min.x); x < int(lb.max().x); ++x) {
            Vec4 c = shot.GetColor(x, y);
            white += c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
        }
    EXPECT_GT(white, 1000 * px * px) << "LEVEL 12 is drawn";
    // The raw image shows the camera's picture: its clear colour near the top-left corner.
    const RectTransform& pic = *s.preview;
    ExpectNear(PixelAt(shot, pic, {pic.rect().min.x + 12, pic.rect().max().y - 12}), Hex(0x8ecae6), 0.06f, "preview picture");

    // And the button still clicks on the drawn screen.
    input.PointerUp(dragTo);
    world.Tick(1.0f / 60);
    world.Tick(1.0f / 60);
    const Vec2 seekAt = s.seek->gameObject().GetComponent<RectTransform>()->screenPosition();
    input.PointerDown(seekAt);
    world.Tick(1.0f / 60);
    input.PointerUp(seekAt);
    world.Tick(1.0f / 60);
    EXPECT_EQ(seekClicks, 1);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ScreenRender, testing::Values(glm::ivec2(540, 960), glm::ivec2(720, 1600)),
                         [](const auto& test) { return std::to_string(test.param.x) + "x" + std::to_string(test.param.y); });
