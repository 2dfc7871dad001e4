// Tween shortcuts of the screen toolkit: they move what they name, read their start when they
// start, end with the element's object and answer to KillTweensOf.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/tween/Tween.h"

using namespace engine;
using namespace engine::ui;

// Five tweens run on one object at the same time without ending each other, and are read half-way
// and after their end.
TEST_F(UiFixture, ToolkitTweensAnimateTheirPropertyToTheEnd) {
    Image& img = CreateImage(root, "Img", {1, 1, 1, 1});
    img.type = ImageType::Filled;
    img.fillAmount = 0;
    RectTransform& rt = img.rectTransform();
    // The group's alpha is separate from the alpha in the image's colour, so the fade and the
    // colour tween do not write the same value.
    CanvasGroup& group = img.gameObject().AddComponent<CanvasGroup>();
    group.alpha = 0;

    FillAmount(img, 1.0f, 0.5f).SetEase(tween::Ease::Linear);
    Fade(group, 1.0f, 0.5f).SetEase(tween::Ease::Linear);
    AnchorPos(rt, {0, 200}, 0.5f).SetEase(tween::Ease::Linear);
    Scale(rt, 1.5f, 0.5f).SetEase(tween::Ease::Linear);
    Color(img, {1, 0, 0, 0.5f}, 0.5f).SetEase(tween::Ease::Linear);
    t.RunFor(0.25);
    // Linear easing makes 0.25 s of 0.5 s exactly half; the tolerances allow 5 percent for frame
    // timing.
    EXPECT_NEAR(img.fillAmount, 0.5f, 0.05f);
    EXPECT_NEAR(group.alpha, 0.5f, 0.05f);
    EXPECT_NEAR(rt.anchoredPosition.y, 100.0f, 10.0f);
    // Now 0.55 s in, past the end, so the exact target values must stand.
    t.RunFor(0.3);
    EXPECT_FLOAT_EQ(img.fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_EQ(rt.anchoredPosition, Vec2(0, 200));
    EXPECT_EQ(rt.scale(), Vec2(1.5f));
    EXPECT_EQ(img.color, Vec4(1, 0, 0, 0.5f));
    ui.Layout();
    EXPECT_NEAR(rt.screenPosition().y, 960 + 200, 1e-3f);
}

TEST_F(UiFixture, ARotationTweenTurnsTheShortWayRound) {
    RectTransform& needle = CreateElement(root, "Needle");
    needle.SetRotation(350);
    Rotate(needle, 10, 1.0f).SetEase(tween::Ease::Linear);
    t.RunFor(0.5);
    float mid = needle.rotation();
    // The short way is 20 degrees through zero, so the middle may read just above 0 or just below
    // 360. The long way would be at 180.
    EXPECT_TRUE(mid < 2.0f || mid > 358.0f) << mid;
    t.RunFor(0.6);
    EXPECT_NEAR(needle.rotation(), 10.0f, 1e-3f);
}

TEST_F(UiFixture, ToolkitTweensStopWithTheirObject) {
    Image& img = CreateImage(root, "Img");
    img.fillAmount = 0;
    tween::Tween fill = FillAmount(img, 1.0f, 1.0f);
    // The tween was started on the image but is found through its object; the result is the number
    // ended.
    EXPECT_EQ(tween::KillTweensOf(img.gameObject()), 1);
    EXPECT_FALSE(fill.IsActive());

    tween::Tween fade = Fade(img, 0.0f, 1.0f);
    Destroy(img.gameObject());
    // Much shorter than the tween's 1 s, so it cannot have ended by finishing.
    t.RunFor(0.2);
    EXPECT_FALSE(fade.IsActive());
}
