// The debug overlay fed from a real match: colliders, navigation, the seeker's catch geometry
// and a state label per computer-driven character while it is on; nothing while it is off;
// F3 toggles it; and the match runs the same either way.
#include <cmath>

#include "../game/GameFlowFixture.h"
#include "debugdraw/DebugDrawFeeder.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/DebugDraw.h"

using engine::Vec3;
using engine::render::DebugDraw;

namespace {

class DebugDrawFeederTest : public GameFlowTest {
public:
    DebugDrawFeeder& feeder = DebugDrawFeeder::Install(t.world, false);
    DebugDraw& draw = t.world.GetSystem<DebugDraw>();

    // A match of `mode` with every driver running, a second in.
    void PlayASecond(GameMode mode) {
        BuildAndLoad();
        if (HasFatalFailure()) return;
        if (mode == GameMode::Seek) flow->OnPlayModeSeek();
        else flow->OnPlayModeHide();
        t.RunFor(1.0);
    }
    // Feeds one frame by hand, as the Animation phase would, from a clean sink.
    void FeedNow() {
        draw.Clear();
        feeder.Feed();
    }
    int LinesOf(const engine::Vec4& color) const {
        int n = 0;
        for (const auto& l : draw.lines()) n += l.color == color;
        return n;
    }
};

struct ModeCase {
    GameMode mode;
    // Labels over computer-driven characters: Hide, the other five hiders and the seeker;
    // Seek, all six hiders.
    int hiderLabels, seekerLabels;
};

class DebugDrawFeederModes : public DebugDrawFeederTest, public ::testing::WithParamInterface<ModeCase> {};

}  // namespace

TEST_P(DebugDrawFeederModes, OnItDrawsCollidersNavigationCatchGeometryAndALabelPerComputerCharacter) {
    draw.enabled = true;
    PlayASecond(GetParam().mode);
    if (HasFatalFailure()) return;
    FeedNow();
    const auto& counts = feeder.lastFrame();
    EXPECT_GT(counts.colliders, 4) << "walls and the characters' triggers";
    EXPECT_GT(counts.navLines, 4);
    EXPECT_GT(counts.catchLines, 0);
    EXPECT_EQ(LinesOf(DebugDrawFeeder::kCatchColor), counts.catchLines);
    const int labels = GetParam().hiderLabels + GetParam().seekerLabels;
    EXPECT_EQ(counts.labels, labels);
    ASSERT_EQ(draw.labels().size(), static_cast<size_t>(labels));
    int hiders = 0, seekers = 0;
    for (const auto& label : draw.labels()) {
        EXPECT_FALSE(label.text.empty());
        EXPECT_GT(label.position.y, 1.5f) << "over the character's head";
        hiders += label.color == DebugDrawFeeder::kHiderLabelColor;
        seekers += label.color == DebugDrawFeeder::kSeekerLabelColor;
    }
    EXPECT_EQ(hiders, GetParam().hiderLabels);
    EXPECT_EQ(seekers, GetParam().seekerLabels);
}

INSTANTIATE_TEST_SUITE_P(Modes, DebugDrawFeederModes,
                         ::testing::Values(ModeCase{GameMode::Hide, 5, 1}, ModeCase{GameMode::Seek, 6, 0}),
                         [](const auto& test) { return std::string(test.param.mode == GameMode::Seek ? "seek" : "hide"); });

TEST_F(DebugDrawFeederTest, TheCatchWedgeIsTheCatchTestsRangeAndAngle) {
    draw.enabled = true;
    PlayASecond(GameMode::Hide);
    if (HasFatalFailure()) return;
    FeedNow();
    const Seeker& s = seeker();
    const Vec3 at = s.transform().position();
    Vec3 forward = s.transform().forward();
    forward.y = 0.0f;
    forward = glm::normalize(forward);
    // The wedge's two edges leave the seeker and end catchDistance away, acos(0.7) off the facing.
    int edges = 0;
    for (const auto& l : draw.lines()) {
        if (l.color != DebugDrawFeeder::kCatchColor) continue;
        Vec3 from = l.a - at, to = l.b - at;
        from.y = to.y = 0.0f;
        if (glm::length(from) > 1e-3f) continue;
        ++edges;
        EXPECT_NEAR(glm::length(to), s.catchDistance, 1e-3f);
        EXPECT_NEAR(glm::dot(glm::normalize(to), forward), Seeker::kCatchFacingCosine, 1e-4f);
    }
    EXPECT_EQ(edges, 2);
    // Every other catch line lies on or just inside the ring.
    for (const auto& l : draw.lines()) {
        if (l.color != DebugDrawFeeder::kCatchColor) continue;
        Vec3 to = l.b - at;
        to.y = 0.0f;
        EXPECT_LE(glm::length(to), s.catchDistance + 1e-3f);
    }
}

TEST_F(DebugDrawFeederTest, OffItDrawsNothingAndKeepsNothing) {
    PlayASecond(GameMode::Hide);
    if (HasFatalFailure()) return;
    FeedNow();
    EXPECT_TRUE(draw.lines().empty());
    EXPECT_TRUE(draw.labels().empty());
    const auto& counts = feeder.lastFrame();
    EXPECT_EQ(counts.colliders + counts.navLines + counts.catchLines + counts.hearLines + counts.labels, 0);
}

TEST_F(DebugDrawFeederTest, F3TogglesTheViewAndTheFramesFeedItByThemselves) {
    PlayASecond(GameMode::Hide);
    if (HasFatalFailure()) return;
    auto& script = engine::input::ScriptedInput::Of(t.world);
    script.KeyPress(t.world.time().frameCount, engine::input::Key::F3);
    t.Step();
    EXPECT_TRUE(draw.enabled);
    EXPECT_GT(feeder.lastFrame().labels, 0) << "the frame that turned it on fed it";
    t.Step();
    EXPECT_TRUE(draw.enabled) << "held, the key toggles once";
    script.KeyPress(t.world.time().frameCount, engine::input::Key::F3);
    t.Step();
    EXPECT_FALSE(draw.enabled);
    EXPECT_EQ(feeder.lastFrame().labels, 0);
}
