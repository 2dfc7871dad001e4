#pragma once
// RosterTest: the fixture base of the tests that place characters by hand (characters,
// control, boosters, pickups, bot): a headless TestWorld, the roster filled by a TestRoster
// and, unless switched off, a fresh profile for the test (the previous one comes back after).
// Header-only: only the programs that link the game include it.
//
//   class MyTest : public RosterTest {
//   protected:
//       MyTest() : RosterTest({.frameTime = 0.02f}) {}
//   };
//   TEST_F(MyTest, ...) { Hider& h = characters.AddHider({1, 0, 0}); t.RunFor(1.0); }
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "TestRoster.h"
#include "TestWorld.h"
#include "profile/UserData.h"

struct RosterOptions {
    uint64_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    std::vector<SkinDef> hiderSkins = {TestRoster::PlainSkin("hider_1", SkinKind::Hider)};
    std::vector<SkinDef> seekerSkins = {TestRoster::PlainSkin("seeker_rainbow_blue", SkinKind::Seeker)};
    // A new, empty UserData::current for the test.
    bool freshProfile = true;
};

class RosterTest : public ::testing::Test {
protected:
    explicit RosterTest(const RosterOptions& options = {})
        : t(options.seed), characters(t.world, options.hiderSkins, options.seekerSkins), roster(&characters.manager()) {
        t.frameTime = options.frameTime;
        if (options.freshProfile) {
            savedProfile_ = UserData::current;
            UserData::current = std::make_shared<UserData>();
            profileSwapped_ = true;
        }
    }
    ~RosterTest() override {
        if (profileSwapped_) UserData::current = savedProfile_;
    }

    TestWorld t;
    TestRoster characters;
    CharacterManager* roster = nullptr;

private:
    std::shared_ptr<UserData> savedProfile_;
    bool profileSwapped_ = false;
};
