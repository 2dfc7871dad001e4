// The usage examples in the top comments of engine/input's headers, as code that runs: keys
// fed directly, then a drag and a key scripted by frame.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"

using namespace engine;
using namespace engine::input;

// Feeds input by hand or by a frame-numbered script, ticks the world, and polls the result as a
// game would. Fed events become visible only through a tick, so each query follows one.
TEST(InputHeaderExamples, KeyDownIsTrueForOneFrameAndTheKeyStaysHeld) {
    World world;
    Vec2 dragged{0.0f};
    auto Drag = [&](Vec2 delta) { dragged += delta; };

    auto& input = engine::input::Input::Of(world);
    input.KeyDown(engine::input::Key::Space);
    world.Tick(1.0f / 60);
    EXPECT_TRUE(input.GetKeyDown(Key::Space)) << "GetKeyDown(Space) is true now";
    if (input.touchCount() > 0 && input.GetTouch(0).phase == TouchPhase::Moved) Drag(input.GetTouch(0).deltaPosition);
    world.Tick(1.0f / 60);
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space)) << "GetKeyDown false, GetKey still true";
    EXPECT_EQ(dragged, Vec2(0.0f)) << "no touch was fed";
}

TEST(InputHeaderExamples, ScriptedDragAndKey) {
    World world;
    auto& input = Input::Of(world);
    bool escaped = false;
    Vec2 dragged{0.0f};
    int movedFrames = 0;

    auto& script = engine::input::ScriptedInput::Of(world);
    // The frame count before a tick is the number that the script uses for that coming tick.
    const uint64_t next = world.time().frameCount;
    // The press falls in frame next, the moves in next + 1 to next + 10 and the release in next +
    // 11, all within the 20 ticks below.
    script.Drag(next, {100, 100}, {200, 100}, 10);   // press, 10 frames of moves, release
    // Falls in the middle of the drag, so both kinds of input are live in the same frame.
    script.KeyDown(next + 3, Key::Escape);
    for (int i = 0; i < 20; ++i) {
        world.Tick(1.0f / 60);
        escaped = escaped || input.GetKeyDown(Key::Escape);
        if (input.touchCount() > 0 && input.GetTouch(0).phase == TouchPhase::Moved) {
            dragged += input.GetTouch(0).deltaPosition;
            ++movedFrames;
        }
    }
    EXPECT_TRUE(escaped);
    EXPECT_EQ(movedFrames, 10);
    // Ten moves of 10 pixels add up to the full length of the drag.
    EXPECT_NEAR(dragged.x, 100.0f, 1e-3f);
    EXPECT_EQ(input.touchCount(), 0) << "released";
}
