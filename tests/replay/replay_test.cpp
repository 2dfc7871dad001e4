// The replay of a lost match's last seconds: the ring keeps exactly the last 8 s, the
// recorder fills it from a match without allocating, the lose screen's "SEE HOW" shows the
// recorded poses (start, middle, catch) and puts the level back as it was, and the lose
// screen's offers still work afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "../game/GameFlowFixture.h"
#include "../support/AllocationCounter.h"
#include "characters/CameraFollowPlayer.h"
#include "engine/ui/ui.h"
#include "replay/ReplayBuffer.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplayView.h"
#include "ui/LoseView.h"

namespace {

using engine::Vec3;

// Only id, x and heading vary, with the character at height zero. The state keeps its default,
// which the interpolation test expects to read back as 0.
CharacterSample At(int8_t id, float x, float heading) {
    CharacterSample s;
    s.id = id;
    s.position = {x, 0.0f, 0.0f};
    s.heading = heading;
    return s;
}

// The sample's x equals the frame's time, so a slot that still held another frame's data would
// show it. Writing at `count` relies on Push handing out a frame whose count is zero, even when
// the ring reuses a slot.
void PushFrame(ReplayBuffer& ring, float time) {
    ReplayFrame& f = ring.Push(time);
    f.samples[f.count++] = At(0, time, 0.0f);
}

TEST(ReplayBufferTest, KeepsExactlyTheLastEightSecondsAtThirtyHertz) {
    ReplayBuffer ring;
    // Both ends are included, so 0 to 3 s at 30 Hz is 91 frames.
    for (int i = 0; i <= 3 * 30; ++i) PushFrame(ring, i / 30.0f);
    EXPECT_EQ(ring.size(), 91) << "before it fills, nothing is dropped";
    EXPECT_FLOAT_EQ(ring.oldest().time, 0.0f);

    // The times go on without a gap up to 20 s, 601 pushes in all, so the ring has to overwrite
    // its oldest frames. From 12 s to 20 s there are 240 steps, which takes 241 frames.
    for (int i = 3 * 30 + 1; i <= 20 * 30; ++i) PushFrame(ring, i / 30.0f);
    ASSERT_EQ(ring.size(), ReplayBuffer::kCapacity);
    EXPECT_NEAR(ring.newest().time, 20.0f, 1e-4f);
    EXPECT_NEAR(ring.oldest().time, 12.0f, 1e-4f) << "the oldest frame is exactly 8 s before the newest";
    for (int i = 0; i < ring.size(); ++i) {
        const ReplayFrame& f = ring[i];
        ASSERT_EQ(f.count, 1);
        EXPECT_FLOAT_EQ(f.samples[0].position.x, f.time) << "frame " << i << " holds another frame's sample";
        if (i > 0) {
            EXPECT_NEAR(f.time - ring[i - 1].time, 1.0f / 30.0f, 1e-4f) << "a frame is missing at " << i;
        }
    }
}

TEST(ReplayBufferTest, PosesBetweenFramesAreInterpolated) {
    ReplayBuffer ring;
    // Two frames one second apart. Character 0 goes from x 0 to 4 while turning from 350 to 10
    // degrees, and the seeker goes from 0 to -4 while its state changes from 1 to 2.
    for (auto [t, x, h] : {std::tuple{1.0f, 0.0f, 350.0f}, {2.0f, 4.0f, 10.0f}}) {
        ReplayFrame& f = ring.Push(t);
        f.samples[f.count++] = At(0, x, h);
        CharacterSample s = At(kTraceSeekerId, -x, 90.0f);
        s.state = t < 1.5f ? 1 : 2;
        f.samples[f.count++] = s;
    }
    struct Case {
        float time;
        int8_t id;
        float x, heading;
        uint8_t state;
    };
    // Positions and headings are blended but the state is not. At 1.25 s the seeker is a quarter
    // of the way, at x -1, and still in state 1. At 1.5 s character 0 is at x 2 with heading 0,
    // where a plain average of 350 and 10 would give 180.
    for (const Case& c : {Case{1.5f, 0, 2.0f, 0.0f, 0},          // the shorter turn, across 0
                          Case{1.25f, kTraceSeekerId, -1.0f, 90.0f, 1},  // the earlier frame's state
                          Case{0.0f, 0, 0.0f, 350.0f, 0},        // before the ring: the oldest
                          Case{9.0f, 0, 4.0f, 10.0f, 0}}) {      // after it: the newest
        ReplayPose p;
        ASSERT_TRUE(ring.PoseAt(c.id, c.time, p));
        EXPECT_NEAR(p.position.x, c.x, 1e-5f) << "at " << c.time;
        // Headings are compared around the circle: adding 540, taking the remainder by 360 and
        // subtracting 180 gives the signed shortest difference. A heading of 359.999 against 0
        // becomes -0.001 and not 359.999.
        EXPECT_NEAR(std::fmod(p.heading - c.heading + 540.0f, 360.0f) - 180.0f, 0.0f, 1e-3f) << "at " << c.time;
        EXPECT_EQ(p.state, c.state) << "at " << c.time;
    }
    ReplayPose p;
    // The time lies inside the ring, so it is the id alone that makes PoseAt return false.
    EXPECT_FALSE(ring.PoseAt(3, 1.5f, p)) << "a character with no sample";
}

// Moves a character along a straight line in game time (the drivers are off), so that any
// moment of the match has a known pose.
class LineMover : public engine::Component {
public:
    Vec3 from{0.0f}, velocity{0.0f};
    float heading0 = 0.0f, turnRate = 0.0f;
    double t0 = 0.0;
    // The pose is computed from the start values and not summed up frame by frame, so a test can
    // ask for a past moment and get the same pose Update set then. The subtraction is done in
    // double before it is narrowed to float.
    Vec3 PositionAt(double t) const { return from + velocity * static_cast<float>(t - t0); }
    float HeadingAt(double t) const { return engine::math::Repeat360(heading0 + turnRate * static_cast<float>(t - t0)); }
    void Update() override {
        const double t = world().time().time;
        transform().SetPosition(PositionAt(t));
        transform().SetRotation(engine::math::FromHeading(HeadingAt(t)));
    }
};

// Reads the characters' poses as they are drawn (after the replay posed them).
class DrawnPoses : public engine::WorldSystem {
public:
    // The object registers itself with the world and the destructor takes it out again, so it must
    // be destroyed before the world is.
    explicit DrawnPoses(engine::World& w) : world(w) { w.Subscribe(engine::FramePhase::Render, *this); }
    ~DrawnPoses() override { world.Unsubscribe(*this); }
    void RunPhase(engine::FramePhase, engine::World&) override {
        // Only the latest drawn frame is kept, in the order of `characters`, so an index means the
        // same character in both lists.
        poses.clear();
        for (Character* c : characters) poses.push_back({c->transform().position(), c->transform().heading()});
    }
    engine::World& world;
    std::vector<Character*> characters;
    std::vector<std::pair<Vec3, float>> poses;
};

class ReplayTest : public GameFlowTest {
public:
    // The accessors below dereference what the flow holds, so the level has to be built and loaded
    // first.
    ReplayRecorder& recorder() { return *flow->gameObject().GetComponent<ReplayRecorder>(); }
    ReplayView& view() { return *flow->replayView; }
    LoseView& lose() { return *flow->loseView; }

    int PlayerIndex() {
        for (int i = 0; i < 6; ++i)
            if (hider(i).isPlayer) return i;
        // No hider is marked as the player's.
        return -1;
    }
    // Every character on its own line from the clock's start on.
    void MoveEveryone() {
        // One start time is read for all movers, so their lines share the same zero.
        const double now = t.world.time().time;
        std::vector<Character*> all;
        // Hiders 0 to 5 come first and the seeker last. `movers` gets the same order, and the
        // tests that compare poses by index must list the characters the same way.
        for (int i = 0; i < 6; ++i) all.push_back(&hider(i));
        all.push_back(&seeker());
        for (size_t i = 0; i < all.size(); ++i) {
            auto& m = all[i]->gameObject().AddComponent<LineMover>();
            m.from = all[i]->transform().position();
            // Speed, direction and starting heading differ by index, so mixed-up characters can't
            // pass for each other. Index 0 moves at (0.4, -0.3) from heading 0, and the seeker,
            // index 6, at (1.0, -0.3) from heading 180.
            m.velocity = Vec3(0.4f + 0.1f * i, 0.0f, i % 2 ? 0.3f : -0.3f);
            m.heading0 = 30.0f * i;
            m.turnRate = 12.0f;
            m.t0 = now;
            movers.push_back(&m);
        }
    }
    // A Hide match lost after `seconds` of moving: the player's hider is caught.
    void LoseHideMatch(double seconds) {
        StartMatch(GameMode::Hide);
        RunToClock();
        // A failed ASSERT inside a helper leaves only that helper, so each caller has to check for
        // it and stop by itself.
        if (HasFatalFailure()) return;
        MoveEveryone();
        t.RunFor(seconds);
        hider(PlayerIndex()).GetCaught();
        // The lose screen has to be open one step after the catch.
        t.Step();
        ASSERT_TRUE(lose().isOpen());
    }
    void ClickSeeHow() {
        // The click goes straight to the button's event, which would also work on a hidden button,
        // so its visibility is checked first.
        ASSERT_TRUE(lose().buttonSeeHow && lose().buttonSeeHow->gameObject().activeInHierarchy());
        lose().buttonSeeHow->onClick.Invoke();
        ASSERT_TRUE(view().isOpen());
    }
    std::vector<LineMover*> movers;
};

TEST_F(ReplayTest, TheRecorderKeepsTheLastEightSecondsWithoutAllocating) {
    BuildAndLoad();
    StartMatch(GameMode::Hide);
    RunToClock();
    if (HasFatalFailure()) return;
    t.RunFor(9.0);  // the ring is full and has wrapped
    ASSERT_TRUE(recorder().recording());
    const long before = AllocationCount();
    // The samples are taken by direct calls with no world step between them, so whatever the
    // counter gains comes from SampleFrame. The frames go into a full ring, where each one
    // replaces an old frame.
    for (int i = 0; i < 30; ++i) recorder().SampleFrame(100.0f + i / 30.0f);
    EXPECT_EQ(AllocationCount() - before, 0) << "recording allocates";
    const ReplayBuffer& ring = recorder().buffer();
    EXPECT_EQ(ring.size(), ReplayBuffer::kCapacity);
    EXPECT_EQ(ring.newest().count, kReplayCharacters);
}

TEST_F(ReplayTest, SeeHowShowsTheRecordedPosesAndPutsTheLevelBack) {
    BuildAndLoad();
    // A mover's line describes its character only from the moment it was added, so the seven
    // seconds have to cover the whole replay window.
    LoseHideMatch(7.0);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(recorder().hasDecidedMatch());
    const ReplayBuffer& ring = recorder().buffer();
    EXPECT_NEAR(ring.newest().time - ring.oldest().time, 8.0f, 1.0f / 30.0f + 1e-3f);

    // What stands on the level before the replay.
    const int player = PlayerIndex();
    std::vector<Character*> all;
    for (int i = 0; i < 6; ++i) all.push_back(&hider(i));
    all.push_back(&seeker());
    std::vector<Vec3> before;
    for (Character* c : all) before.push_back(c->transform().position());
    engine::Transform& camera = flow->gameCamera->transform();
    const Vec3 cameraBefore = camera.position();
    ASSERT_NE(flow->cameraFollow(), nullptr);
    // The replay takes over the camera, so both its position and the state of its follow component
    // are noted for the comparison after closing.
    const bool followBefore = flow->cameraFollow()->enabled();

    ClickSeeHow();
    if (HasFatalFailure()) return;
    EXPECT_FALSE(lose().isOpen());
    EXPECT_EQ(t.world.time().timeScale, 0.0f) << "the match behind waits";
    EXPECT_NEAR(view().endTime() - view().startTime(), ReplayView::kWindow, 1e-3f);
    DrawnPoses drawn(t.world);
    drawn.characters = all;
    t.Step();

    // Start, middle and the catch: every character is drawn where it was at that moment.
    const double zero = recorder().startWorldTime();
    const float marks[] = {view().startTime(), (view().startTime() + view().endTime()) * 0.5f, view().endTime()};
    for (float mark : marks) {
        // Playback moves in whole frames and can pass the mark by part of one. The expected poses
        // are therefore computed from the playback time reached and not from the mark.
        ASSERT_TRUE(t.RunUntil([&] { return view().playbackTime() >= mark - 1e-4f; }, 12.0));
        const double at = zero + view().playbackTime();
        ASSERT_EQ(drawn.poses.size(), all.size());
        for (size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "character " << i << " at replay time " << view().playbackTime());
            // The tolerance can be this tight because speed and turn rate are constant, so
            // blending two recorded frames gives the true pose between them.
            EXPECT_LT(glm::distance(drawn.poses[i].first, movers[i]->PositionAt(at)), 1e-3f);
            const float turn = std::fmod(drawn.poses[i].second - movers[i]->HeadingAt(at) + 540.0f, 360.0f) - 180.0f;
            EXPECT_NEAR(turn, 0.0f, 0.05f);
        }
        // Between frames the real poses are back: nothing that runs the match sees the replay.
        for (size_t i = 0; i < all.size(); ++i) EXPECT_LT(glm::distance(all[i]->transform().position(), before[i]), 1e-4f);
    }
    EXPECT_NE(camera.position(), cameraBefore) << "the replay has its own raised camera";
    ASSERT_TRUE(t.RunUntil([&] { return view().finished(); }, 5.0));

    view().buttonBack->onClick.Invoke();
    EXPECT_FALSE(view().isOpen());
    EXPECT_TRUE(lose().isOpen());
    EXPECT_EQ(t.world.time().timeScale, 1.0f);
    // Exact equality is meant: the saved position is put back, not approached.
    EXPECT_EQ(camera.position(), cameraBefore);
    EXPECT_EQ(flow->cameraFollow()->enabled(), followBefore);
    EXPECT_EQ(hider(player).state, Hider::State::Caught);

    // The lose screen's replay still works.
    lose().ReplayButtonClicked();
    // The replay request has to lead to a fresh start view with the end-of-match flag cleared.
    ASSERT_TRUE(t.RunUntil([&] { return flow->startView && !flow->gameEnd && flow->isReplay; }, 5.0));
}

TEST_F(ReplayTest, ReplayAgainRestartsAndLeavingTheLevelClosesTheReplay) {
    BuildAndLoad();
    LoseHideMatch(3.0);
    if (HasFatalFailure()) return;
    ClickSeeHow();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(t.RunUntil([&] { return view().finished(); }, 15.0));
    view().buttonReplay->onClick.Invoke();
    // The restart takes effect inside the click, before the world steps again.
    EXPECT_FALSE(view().finished());
    EXPECT_NEAR(view().playbackTime(), view().startTime(), 1e-4f);
    t.RunFor(0.5);
    // The match runner replays the level straight from the flow: the replay closes with it.
    flow->OnReplay();
    EXPECT_FALSE(view().isOpen());
    // Closing has to give the time scale back at once, or the replayed level would start with its
    // clock stopped.
    EXPECT_EQ(t.world.time().timeScale, 1.0f);
    ASSERT_TRUE(t.RunUntil([&] { return flow->levelInstance && !flow->isLevelChanging(); }, 5.0));
}

TEST_F(ReplayTest, ASeekLossShowsTheLastSecondsOfTheClockAndTheHidersNotFound) {
    BuildAndLoad();
    StartMatch(GameMode::Seek);
    RunToClock();
    if (HasFatalFailure()) return;
    t.RunFor(6.0);
    // One catch leaves five of the six hiders unfound, which is the number of rings expected
    // below.
    hider(0).GetCaught();
    flow->time = 0.02f;  // the clock runs out with one catch of six
    ASSERT_TRUE(t.RunUntil([&] { return lose().isOpen(); }, 1.0));
    ClickSeeHow();
    if (HasFatalFailure()) return;
    EXPECT_NEAR(view().endTime() - view().startTime(), ReplayView::kWindow, 1e-3f);
    EXPECT_EQ(view().title->text, "WHERE THEY HID");
    t.Step();
    int rings = 0;
    for (auto* r : t.world.FindObjectsOfType<engine::render::MeshRenderer>())
        if (r->gameObject().name() == "ReplayHiderRing" && r->gameObject().activeInHierarchy()) ++rings;
    EXPECT_EQ(rings, 5) << "one ring under every hider not found";
    view().BackButtonClicked();
    // Rings that still exist after closing must be switched off themselves, not merely hidden by
    // an inactive parent.
    for (auto* r : t.world.FindObjectsOfType<engine::render::MeshRenderer>(true))
        if (r->gameObject().name() == "ReplayHiderRing") {
            EXPECT_FALSE(r->gameObject().activeSelf());
        }
}

TEST_F(ReplayTest, SeeHowSitsClearOfTheLoseScreensOtherControls) {
    BuildAndLoad();
    LoseHideMatch(1.0);
    if (HasFatalFailure()) return;
    using namespace engine::ui;
    UiSystem& ui = UiSystem::Of(t.world);
    // A 9:16 screen and a taller 9:20 one, since the controls move with the screen's shape.
    for (engine::Vec2 size : {engine::Vec2{540, 960}, engine::Vec2{720, 1600}}) {
        ui.SetScreenSize(size);
        // The bounds read below come from the layout, so it has to run again after each size
        // change.
        ui.Layout();
        const Rect seeHow = lose().buttonSeeHow->gameObject().GetComponent<RectTransform>()->ScreenBounds();
        for (Button* b : lose().gameObject().GetComponentsInChildren<Button>()) {
            if (b == lose().buttonSeeHow.get() || !b->gameObject().activeInHierarchy()) continue;
            const Rect other = b->gameObject().GetComponent<RectTransform>()->ScreenBounds();
            // Two rectangles are apart when one ends before the other begins on at least one axis.
            // Edges that merely touch count as apart.
            const bool apart = seeHow.max().x <= other.min.x || other.max().x <= seeHow.min.x ||
                               seeHow.max().y <= other.min.y || other.max().y <= seeHow.min.y;
            EXPECT_TRUE(apart) << "SEE HOW overlaps " << b->gameObject().name() << " at " << size.x << "x" << size.y;
        }
    }
}

}  // namespace
