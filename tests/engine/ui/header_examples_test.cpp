// The usage examples in the top comments of engine/ui's headers, as code that runs on a
// headless screen: screens built from elements, a tap on a button, listeners removed,
// element tweens, and a font refused by its table check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/FontCheck.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/ui.h"

using namespace engine;
using namespace engine::ui;
namespace colors = engine::render::colors;

namespace {

// The match driver the examples call into.
struct Flow {
    int hides = 0, seeks = 0;
    void OnPlayModeHide() { ++hides; }
    void OnPlayModeSeek() { ++seeks; }
};

struct UiHeaderExamples : UiFixture {
    World& world = t.world;
    // The centre of an element on the screen, in pointer pixels (bottom-left origin).
    Vec2 CentreOf(RectTransform& rt) {
        ui.Layout();
        return rt.ScreenBounds().center();
    }
};

TEST_F(UiHeaderExamples, UmbrellaStartScreen) {
    Flow flow;
    Canvas& screen = CreateCanvas(world, "StartView");
    Text& level = CreateText(screen.rectTransform(), "TextLevel", "LEVEL 1", 90);
    level.rectTransform().SetAnchor({0.5f, 1.0f}); level.rectTransform().anchoredPosition = {0, -200};
    Button& hide = CreateButton(screen.rectTransform(), "BtnHide", "HIDE");
    hide.onClick.AddListener([&] { flow.OnPlayModeHide(); });
    Tap(CentreOf(*hide.gameObject().GetComponent<RectTransform>()));
    EXPECT_EQ(flow.hides, 1);
}

TEST_F(UiHeaderExamples, ElementsAndListeners) {
    Flow flow;
    auto OnPlayModeSeek = [&] { flow.OnPlayModeSeek(); };
    Canvas& screen = CreateCanvas(world, "PlayView");
    Image& bar = CreateImage(screen.rectTransform(), "TimeBar", colors::kWhite, ImageShape::RoundedRectangle);
    bar.type = ImageType::Filled;
    Button& seek = CreateButton(screen.rectTransform(), "BtnSeek", "SEEK");
    seek.onClick.AddListener([&] { OnPlayModeSeek(); });
    seek.onClick.Invoke();
    EXPECT_EQ(flow.seeks, 1);

    Button& button = seek;
    int clicks = 0;
    int id = button.onClick.AddListener([&clicks] { Log::Info("clicked"); ++clicks; });
    button.onClick.RemoveListener(id);   // or RemoveAllListeners()
    button.onClick.Invoke();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(flow.seeks, 2) << "the other listener stays";
}

TEST_F(UiHeaderExamples, ElementTweens) {
    SceneObject& panel = CreateImage(root, "Panel").gameObject();
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    group.alpha = 0;
    Image& bar = CreateImage(root, "Bar");
    bar.type = ImageType::Filled;
    bar.fillAmount = 0;

    auto* rt = panel.GetComponent<RectTransform>();
    AnchorPos(*rt, {0, 200}, 0.2f).SetEase(tween::Ease::OutQuad);
    Fade(group, 1.0f, 0.5f);
    FillAmount(bar, 1.0f, 0.35f).SetEase(tween::Ease::InOutQuad);
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(rt->anchoredPosition, Vec2(0, 200));
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_FLOAT_EQ(bar.fillAmount, 1.0f);
}

TEST(UiHeaderExamplesFont, CheckFontTablesNamesWhatIsWrong) {
    const std::vector<unsigned char> bytes(64, 0);   // no font at all
    bool refused = false;
    std::string why = engine::ui::CheckFontTables(bytes.data(), bytes.size());
    if (!why.empty()) { refused = true; /* refuse the font: why says which table is bad */ }
    EXPECT_TRUE(refused);
}

}  // namespace
