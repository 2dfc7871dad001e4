// The seeker's catch pass as each of its three callers runs it: Seeker::CheckCatchHiders on
// its own, the player's seeker controller and the seeker AI. All three must catch exactly the
// hiders the one catch rule accepts (at its edges: reach, facing cosine, a wall between), end
// the pass at the catch that ends the match, and take in a hider that a caught handler adds.
#include <cmath>
#include <string>
#include <vector>

#include "ControlFixture.h"
#include "control/SeekerAIController.h"
#include "control/SeekerPlayerControler.h"
#include "engine/physics/CapsuleMover.h"

using engine::Vec3;

namespace {

enum class Driver { SeekerItself, PlayerController, AIController };

std::string DriverName(Driver d) {
    switch (d) {
        case Driver::SeekerItself: return "SeekerItself";
        case Driver::PlayerController: return "PlayerController";
        case Driver::AIController: return "AIController";
    }
    return "?";
}

// A point `distance` ahead of the origin at `degrees` off +Z (the seeker's facing).
Vec3 AtAngle(float distance, float degrees) {
    const float a = glm::radians(degrees);
    return {std::sin(a) * distance, 0.0f, std::cos(a) * distance};
}

// A seeker at the origin facing +Z, started, with the driver under test attached.
class CatchPassFixture : public ControlTest {
protected:
    Seeker& StartSeeker(Driver driver, std::vector<LevelBoxDef> walls = {}) {
        // One hiding point far off, so the AI has somewhere to walk.
        BuildLevel({{8, 0, 8}}, std::move(walls));
        Seeker& s = AddSeeker({0, 0, 0}, 0.0f);
        driver_ = driver;
        if (driver == Driver::PlayerController) {
            auto& mover = s.gameObject().AddComponent<engine::physics::CapsuleMover>();
            auto& controller = s.gameObject().AddComponent<SeekerPlayerControler>();
            controller.stickSource = &s.gameObject().AddComponent<ScriptedStick>();  // released
            controller.Setup(s, mover);
        } else if (driver == Driver::AIController) {
            ai_ = &AddSeekerAI(s);
        }
        s.StartGame();
        if (ai_) {
            // Stand and look straight ahead: the pass sees the facing the test set.
            ai_->ToLookState();
            ai_->lookRotateSpeed = 0.0f;
        }
        return s;
    }
    // One catch pass as the driver runs it: a frame for the controllers, a call for the seeker.
    void RunPass(Seeker& s) {
        if (driver_ == Driver::SeekerItself)
            s.CheckCatchHiders();
        else
            t.Step();
    }

private:
    Driver driver_ = Driver::SeekerItself;
    SeekerAIController* ai_ = nullptr;
};

struct EdgeCase {
    const char* name;
    Vec3 hider;
    bool wall;  // a wall across the way whose near face is 1.5 ahead
    bool caught;
};

const EdgeCase kEdges[] = {
    {"JustInsideReach", {0, 0, 1.99f}, false, true},
    {"JustOutsideReach", {0, 0, 2.01f}, false, false},
    {"CosineJustAbove0_7", AtAngle(1.0f, 45.45f), false, true},   // cos 0.7015
    {"CosineJustBelow0_7", AtAngle(1.0f, 45.70f), false, false},  // cos 0.6984
    {"WallBetween", {0, 0, 1.6f}, true, false},
    {"WallBeyondTheHider", {0, 0, 1.4f}, true, true},
};

class CatchPassEdges : public CatchPassFixture,
                       public ::testing::WithParamInterface<std::tuple<Driver, EdgeCase>> {};

TEST_P(CatchPassEdges, EveryDriverCatchesExactlyWhatTheCatchRuleAccepts) {
    const auto& [driver, c] = GetParam();
    std::vector<LevelBoxDef> walls;
    if (c.wall) walls.push_back(LevelBoxDef{{0, -0.5f, 1.6f}, {4, 3, 0.2f}, 0});
    Seeker& s = StartSeeker(driver, walls);
    Hider& h = AddHider(c.hider);
    RunPass(s);
    EXPECT_EQ(h.state == Hider::State::Caught, c.caught);
}

INSTANTIATE_TEST_SUITE_P(Drivers, CatchPassEdges,
                         ::testing::Combine(::testing::Values(Driver::SeekerItself, Driver::PlayerController,
                                                              Driver::AIController),
                                            ::testing::ValuesIn(kEdges)),
                         [](const auto& test) {
                             return DriverName(std::get<0>(test.param)) + "_" + std::get<1>(test.param).name;
                         });

class CatchPassList : public CatchPassFixture, public ::testing::WithParamInterface<Driver> {};

TEST_P(CatchPassList, TheCatchThatEndsTheMatchEndsThePass) {
    Seeker& s = StartSeeker(GetParam());
    Hider& last = AddHider({0.2f, 0, 1.0f});
    Hider& next = AddHider({-0.2f, 0, 1.0f});  // in reach too, but after the end
    // As the match driver does on the catch that decides the match.
    last.OnGetCaught.Attach([&](Hider&) {
        s.StopGame();
        s.ToWinState();
    });
    RunPass(s);
    EXPECT_EQ(last.state, Hider::State::Caught);
    EXPECT_NE(next.state, Hider::State::Caught);
    EXPECT_EQ(s.state, Seeker::State::Win);
}

TEST_P(CatchPassList, AHiderAddedByACaughtHandlerIsTestedInTheSamePass) {
    Seeker& s = StartSeeker(GetParam());
    Hider& first = AddHider({0, 0, 1.0f});
    Hider* added = nullptr;
    // Adding to the shared list while the pass walks it (as a replacement does): the pass
    // reads the count again and never walks a stale list.
    first.OnGetCaught.Attach([&](Hider&) {
        if (!added) added = &AddHider({0.3f, 0, 1.2f});
    });
    RunPass(s);
    EXPECT_EQ(first.state, Hider::State::Caught);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->state, Hider::State::Caught);
}

TEST_P(CatchPassList, AStoppedSeekerCatchesNobody) {
    Seeker& s = StartSeeker(GetParam());
    Hider& h = AddHider({0, 0, 1.0f});
    s.StopGame();
    RunPass(s);
    EXPECT_NE(h.state, Hider::State::Caught);
    EXPECT_FALSE(s.CheckCatchHiders());  // and says the seeker no longer plays
}

INSTANTIATE_TEST_SUITE_P(Drivers, CatchPassList,
                         ::testing::Values(Driver::SeekerItself, Driver::PlayerController, Driver::AIController),
                         [](const auto& test) { return DriverName(test.param); });

}  // namespace
