#pragma once
// A headless world with one canvas and a fixed screen size, plus helpers to press, drag and
// release the pointer through engine::input the way the SDL platform does.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/input/Input.h"
#include "engine/ui/ui.h"

struct UiFixture : testing::Test {
    TestWorld t;
    engine::ui::UiSystem& ui = engine::ui::UiSystem::Of(t.world);
    engine::input::Input& input = engine::input::Input::Of(t.world);
    engine::ui::Canvas& canvas = engine::ui::CreateCanvas(t.world, "Screen");
    engine::ui::RectTransform& root = canvas.rectTransform();

    UiFixture() { SetScreen({1080, 1920}); }
    void SetScreen(engine::Vec2 size) {
        ui.SetScreenSize(size);
        input.SetScreenSize(size);
        ui.Layout();
    }
    void Frame() { t.Step(); }
    void Press(engine::Vec2 p) { input.PointerDown(p); Frame(); }
    void Drag(engine::Vec2 p) { input.PointerMove(p); Frame(); }
    void Release(engine::Vec2 p) { input.PointerUp(p); Frame(); Frame(); }
    void Tap(engine::Vec2 p) { Press(p); Release(p); }
};
