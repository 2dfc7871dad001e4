// The character controller: its bool flags move a character between its states.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/anim.h"
#include "engine/core/core.h"
#include "look/CharacterControllers.h"

using namespace engine;
using namespace engine::anim;

namespace {

// Runs each table row on a fresh animator: enter the start state, change one flag, step the
// animator, then compare the current state's name hash with the expected one. Rows that start and
// end in the same state check that the flag has no effect there.
TEST(CharacterControllerTest, BoolFlagsDriveTheCharacterStates) {
    struct Case {
        const char* start;
        const char* flag;
        bool value;
        const char* expected;
    };
    const Case cases[] = {
        {"Idle", "move", true, "Run"},  {"idle", "move", true, "Run"},  {"Run", "move", false, "Idle"},
        {"Run", "win", true, "Win"},    {"Idle", "sad", true, "Sad"},   {"Caught", "move", true, "Caught"},
        {"Idle", "ground", false, "Idle"},
    };
    World world;
    for (const Case& c : cases) {
        Animator& a = world.CreateObject("Hider").AddComponent<Animator>();
        a.SetController(look::CharacterAnimatorController());
        // Run falls back to Idle while move is false, so move must be true before the first update
        // or the start state could be lost.
        if (std::string(c.start) == "Run") a.SetBool("move", true);
        a.Play(c.start, 0);
        a.Update(0);
        a.SetBool(c.flag, c.value);
        a.Update(0);     // takes the transition
        a.Update(1.0f);  // finishes the blend
        EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).shortNameHash, StringToHash(c.expected))
            << c.start << " with " << c.flag << "=" << c.value;
    }
}

}  // namespace
