/*
 * Drives the whole second loop through its states, from start-up over the menu and a match to the
 * end screen and the next level. A test builds a Loop2Fixture, runs frames until the menu state is
 * current, presses a menu button and then steers the match by killing units or setting IsTimeOut
 * on the model. Button presses switch state at once, while level loading, the seeker's release and
 * the end of a match need frames to run. The match rules are tested on a one-second tick, which is
 * why many waits are a little longer than a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Loop2Fixture.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "loop2/camera/CameraFollower.h"
#include "loop2/control/PlayerController.h"
#include "loop2/control/PlayerLinks.h"
#include "loop2/states/GameInitializeState.h"
#include "loop2/states/GameLoadState.h"
#include "loop2/states/GameMenuState.h"
#include "loop2/states/GamePlayHideState.h"
#include "loop2/states/GamePlaySeekState.h"
#include "loop2/states/GameUnloadState.h"
#include "loop2/views/CircleRadarView.h"
#include "loop2/views/RadarView.h"

using namespace Game::States;

namespace {

// The state names in the order the manager entered them.
struct StateLog {
    // States() reaches through the context, which is null until start-up has run, so frames run
    // first. States entered before the subscription are not logged. The handler captures this, so
    // the log must stay in place while states can change.
    explicit StateLog(Loop2Fixture& f) {
        f.t.RunUntil([&] { return f.Start() && f.Start()->Context(); }, 1.0);
        f.States().CHANGE_STATE += Utils::Action<GameState&>([this](GameState& s) { names.push_back(s.ToString()); });
    }
    std::vector<std::string> names;
};

// Calls the listeners directly, without pointer input or a visibility check. They run before this
// returns, so callers can test the new state on the next line.
void Press(const engine::Ref<engine::ui::Button>& button) { button->onClick.Invoke(); }

}  // namespace

TEST(Loop2States, StartUpLoadsTheFirstLevelAndOpensTheMenu) {
    Loop2Fixture f;
    ASSERT_TRUE(f.built);
    f.t.Step();  // start-up: initialise and ask for the level
    ASSERT_NE(f.Start()->Context(), nullptr);
    EXPECT_NE(dynamic_cast<GameLoadState*>(f.Current()), nullptr) << "the level loads asynchronously";
    ASSERT_TRUE(f.RunUntilState<GameMenuState>(2.0));

    auto& loader = SceneLoader::Of(f.t.world);
    // Scene 0 is the loop's own and scene 1 the loaded level.
    ASSERT_EQ(loader.sceneCount(), 2);
    EXPECT_EQ(&f.t.world.activeScene(), loader.GetSceneAt(1)) << "the loaded level is the active scene";
    EXPECT_EQ(f.View().MenuHud->TxtLevelName->text, loader.GetSceneAt(1)->name());
    EXPECT_TRUE(f.View().MenuHud->IsShown());
    EXPECT_FALSE(f.View().GameHud->IsShown());
    EXPECT_EQ(f.Model().Level(), 1);
    // Level 1's floor is 20 x 24: the walkable bounds lie just inside it.
    const auto& b = f.Model().LevelBounds;
    // The order is min x, min z, max x, max z. A floor of 20 x 24 centred on the origin gives -10,
    // -12, 10 and 12, and the 0.5 leaves room for the inset.
    EXPECT_NEAR(b[0], -10.0f, 0.5f);
    EXPECT_NEAR(b[1], -12.0f, 0.5f);
    EXPECT_NEAR(b[2], 10.0f, 0.5f);
    EXPECT_NEAR(b[3], 12.0f, 0.5f);
    EXPECT_EQ(&f.Level(), loader.GetSceneAt(1)->roots().front()->GetComponent<Game::LevelView>());
    EXPECT_FLOAT_EQ(f.View().CameraFollower->Zoom(), f.Config().GetValue(Game::Config::GameParam::CameraMenuZoom));
}

// When hiding, the player is unit 1 and unit 0 is an AI seeker. When seeking, unit 0 becomes the
// player after the start delay.
struct ModeCase {
    const char* name;
    bool hide;
};

class Loop2MenuButtons : public testing::TestWithParam<ModeCase> {};

TEST_P(Loop2MenuButtons, StartTheirPlayStateAndLeaveTheMenuWithoutListeners) {
    Loop2Fixture f;
    ASSERT_TRUE(f.RunUntilState<GameMenuState>());
    auto& menu = *f.View().MenuHud;
    Press(GetParam().hide ? menu.BtnHide : menu.BtnSeek);
    if (GetParam().hide)
        EXPECT_NE(dynamic_cast<GamePlayHideState*>(f.Current()), nullptr);
    else
        EXPECT_NE(dynamic_cast<GamePlaySeekState*>(f.Current()), nullptr);
    EXPECT_FALSE(menu.IsShown());
    EXPECT_TRUE(f.View().GameHud->IsShown());
    // A listener left behind would be joined by a second one when the same menu state is entered
    // again, and one press would then act twice.
    EXPECT_EQ(menu.BtnHide->onClick.listenerCount(), 0);
    EXPECT_EQ(menu.BtnSeek->onClick.listenerCount(), 0);
}

// The caught-units row comes with the match: its slots, a marker per caught hider in the
// mode's colour and, seeking, "ONLY ONE LEFT!" when a single hider remains; it goes with the
// match.
TEST_P(Loop2MenuButtons, ShowTheCaughtDisplayWithAMarkerPerCatchForTheMatchOnly) {
    const bool hide = GetParam().hide;
    Loop2Fixture f;
    ASSERT_TRUE(f.RunUntilState<GameMenuState>());
    auto& holders = *f.View().UnitsHolderHud;
    EXPECT_FALSE(holders.gameObject().activeInHierarchy()) << "not in the menu";
    Press(hide ? f.View().MenuHud->BtnHide : f.View().MenuHud->BtnSeek);
    ASSERT_TRUE(holders.gameObject().activeInHierarchy());
    const auto& units = f.Level().Units;
    // Unit 0 is the seeker; all the others hide.
    const size_t hiders = units.size() - 1;
    // The marker itself is still hidden, so the slot is checked through the marker's parent.
    for (size_t i = 0; i < hiders; ++i)
        EXPECT_TRUE(holders._greenHolders[i]->rectTransform().parentRect()->gameObject().activeInHierarchy()) << i;

    // Unit 1 must survive: it is the player when hiding, and the one remaining hider when seeking.
    // Catching it too would decide the match.
    for (size_t i = 2; i < units.size(); ++i) f.Manager().Kill(*units[i]);  // every hider but unit 1
    const auto& shown = hide ? holders._yellowHolders : holders._greenHolders;
    const auto& other = hide ? holders._greenHolders : holders._yellowHolders;
    for (size_t i = 0; i < hiders; ++i) {
        // With 6 hiders, 5 are caught, so markers 0 to 4 show and marker 5 does not.
        EXPECT_EQ(shown[i]->gameObject().activeInHierarchy(), i + 1 < hiders) << i;
        EXPECT_FALSE(other[i]->gameObject().activeInHierarchy()) << i;
    }
    EXPECT_EQ(holders._txtOnlyOneLeft->gameObject().activeInHierarchy(), !hide);

    // The end is noticed at the next one-second tick, so 1.5 s is enough for the end screen to
    // come up.
    f.Model().IsTimeOut = true;
    ASSERT_TRUE(f.t.RunUntil([&] { return f.View().EndGameHud->IsShown(); }, 1.5));
    Press(f.View().EndGameHud->BtnRestart);
    ASSERT_TRUE(f.RunUntilState<GameMenuState>(2.0));
    EXPECT_FALSE(holders.gameObject().activeInHierarchy()) << "gone with the match";
}

// Puts a unit at a planar point, its navigation agent too.
static void Place(Game::UnitView& unit, engine::Vec2 at) {
    unit.SetPosition(at);
    // A unit with no agent, or an inactive one, is moved through its view alone.
    if (engine::nav::NavAgent* agent = unit.MeshAgent(); agent && agent->isActiveAndEnabled())
        agent->Warp({at.x, 0.0f, at.y});
}

// Once the end screen is up nothing plays on behind it until the next state: no unit moves,
// the seeker catches nobody standing right in front of it, a hider on a cage frees nobody, no
// coin is picked up and no sound is made.
TEST_P(Loop2MenuButtons, EndTheirMatchWithEveryUnitAndLevelManagerStopped) {
    const bool hide = GetParam().hide;
    Loop2Fixture f;
    ASSERT_TRUE(f.RunUntilState<GameMenuState>());
    Press(hide ? f.View().MenuHud->BtnHide : f.View().MenuHud->BtnSeek);
    const auto& units = f.Level().Units;
    Game::UnitView& seeker = *units[0];
    // Waits out the start delay, so the unit 0 controller exists and there is a running match to
    // stop. In hide mode that is the seeker's AI, in seek mode the player.
    ASSERT_TRUE(f.t.RunUntil([&] { return hide ? f.Manager().EnemyOf(seeker) != nullptr : f.Manager().Player() != nullptr; },
                             5.0));
    // The stick stays pushed forward after the end screen appears, so a player standing still
    // proves it was stopped and did not merely lack input.
    f.View().Links().SetScripted(true, {0.0f, 1.0f});
    f.t.RunFor(1.0);
    Game::UnitView& caged = *units[2];
    // Caught while the match still runs, so that there is a caged hider to rescue later.
    f.Manager().Kill(caged);
    f.Model().IsTimeOut = true;
    ASSERT_TRUE(f.t.RunUntil([&] { return f.View().EndGameHud->IsShown(); }, 1.5));

    // The handlers are added only now, so the catch above and the sounds of the running match are
    // not counted.
    int events = 0;
    f.Manager().UNIT_KILLED += Utils::Action<Game::UnitView&>([&](Game::UnitView&) { ++events; });
    f.Manager().UNIT_RESCUED += Utils::Action<Game::UnitView&>([&](Game::UnitView&) { ++events; });
    f.Manager().COINS_COLLECTED += Utils::Action<Game::UnitView&, int32_t>([&](Game::UnitView&, int32_t) { ++events; });
    f.Manager().UNIT_SOUND += Utils::Action<engine::Vec3>([&](engine::Vec3) { ++events; });
    // Standing on the caged unit would free it in a running match.
    Place(*units[3], caged.Position());
    const float yaw = glm::radians(seeker.Rotation());
    // Yaw 0 looks along +z, so the forward vector is (sin, cos): at 90 degrees the unit is put 1.2
    // along +x from the seeker.
    Place(*units[1], seeker.Position() + 1.2f * engine::Vec2(std::sin(yaw), std::cos(yaw)));
    // Recorded after the placements, so that those jumps are not taken for movement.
    std::vector<engine::Vec2> at;
    for (const auto& u : units) at.push_back(u->Position());
    // Longer than the one-second tick, so a manager that was still running would have had its
    // turn.
    f.t.RunFor(2.0);

    EXPECT_EQ(events, 0);
    EXPECT_FALSE(units[1]->IsDied()) << "the unit in front of the seeker is not caught";
    EXPECT_TRUE(caged.IsDied()) << "the caged hider stays caged";
    for (size_t i = 0; i < units.size(); ++i) EXPECT_LT(glm::distance(units[i]->Position(), at[i]), 0.01f) << i;
}

INSTANTIATE_TEST_SUITE_P(Modes, Loop2MenuButtons, testing::Values(ModeCase{"Hide", true}, ModeCase{"Seek", false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Loop2States, TheSeekerIsReleasedAtTheFirstOneSecondTickAfterTheDelay) {
    Loop2Fixture f;
    ASSERT_TRUE(f.RunUntilState<GameMenuState>());
    Press(f.View().MenuHud->BtnHide);
    const double pressed = f.t.world.time().time;
    const double delay = f.Config().GetValue(Game::Config::GameParam::GameStartDelayDuration);
    Game::UnitView& seeker = *f.Level().Units[0];
    EXPECT_EQ(f.Manager().EnemiesCount(), 5) << "the five AI hiders run; the seeker waits";
    int64_t releasedAtMs = -1;
    double releasedAt = -1.0;
    // Both clocks are read inside the condition, in the very frame in which the seeker first
    // counts as an enemy.
    ASSERT_TRUE(f.t.RunUntil([&] {
        if (f.Manager().EnemyOf(seeker)) {
            releasedAt = f.t.world.time().time;
            releasedAtMs = f.t.clock->UptimeMilliseconds();
            return true;
        }
        return false;
    }, 6.0));
    EXPECT_GT(releasedAt - pressed, delay);
    // The release waits for the first tick after the delay, up to a second, plus one frame. If the
    // delay ends 0.3 s past a whole second, the seeker comes out 0.7 s later.
    EXPECT_LE(releasedAt - pressed, delay + 1.0 + 1.0 / 60);
    // At the first frame of a new whole second of the device clock.
    EXPECT_LT(releasedAtMs % 1000, 17);
    EXPECT_FALSE(seeker.IsVictim());
}

TEST(Loop2States, ALevelWithTwoUnitsHasThePlayerAndLaterTheSeekerOnly) {
    // Declared before the fixture so that it is destroyed after it, and the level files outlast
    // the loop that reads them.
    TempFolder content;
    Loop2Fixture f(ContentWithLevels(content, {OpenLevel("Duel", {{0, -5}, {0, 5}})}));
    ASSERT_TRUE(f.RunUntilState<GameMenuState>());
    Press(f.View().MenuHud->BtnHide);
    ASSERT_NE(f.Manager().Player(), nullptr);
    EXPECT_EQ(&f.Manager().Player()->View(), f.Level().Units[1].get());
    EXPECT_EQ(f.Manager().EnemiesCount(), 0) << "no AI hiders";
    // The row has room for hiders only, and the player is the only one.
    EXPECT_EQ(f.View().UnitsHolderHud->MaxCount(), 1);
    ASSERT_TRUE(f.t.RunUntil([&] { return f.Manager().EnemiesCount() == 1; }, 5.0));
    EXPECT_NE(f.Manager().EnemyOf(*f.Level().Units[0]), nullptr);
}

TEST(Loop2States, SeekModeShowsUnitZeroOutlinedAndFollowedBeforeItBecomesThePlayer) {
    Loop2Fixture f;
    ASSERT_TRUE(f.RunUntilState<GameMenuState>());
    Press(f.View().MenuHud->BtnSeek);
    Game::UnitView& seeker = *f.Level().Units[0];
    // During the delay unit 0 has neither a player nor an AI controller.
    EXPECT_EQ(f.Manager().Player(), nullptr);
    EXPECT_EQ(f.Manager().EnemyOf(seeker), nullptr) << "a plain view";
    EXPECT_EQ(seeker.meshRenderer()->sharedMaterials.size(), 2u) << "base material and outline";
    EXPECT_EQ(f.View().CameraFollower->player(), &seeker.transform());
    // There is nobody to steer yet, so the joystick stays away until the player exists.
    EXPECT_FALSE(f.View().GameHud->Joystick->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(f.Config().GetValue(Game::Config::GameParam::CameraSeekZoom), 15.0f);
    f.t.RunFor(2.5);
    EXPECT_EQ(f.Manager().Player(), nullptr) << "still waiting inside the delay";
    // Hiders can be seen during the delay and vanish from view once the seeker becomes the player,
    // as the loop at the end checks.
    EXPECT_TRUE(f.Level().Units[1]->IsVissible());

    ASSERT_TRUE(f.t.RunUntil([&] { return f.Manager().Player() != nullptr; }, 2.0));
    EXPECT_EQ(&f.Manager().Player()->View(), &seeker);
    EXPECT_TRUE(f.View().GameHud->Joystick->gameObject().activeSelf());
    for (size_t i = 1; i < f.Level().Units.size(); ++i) EXPECT_FALSE(f.Level().Units[i]->IsVissible()) << i;
}

TEST(Loop2States, APlayerCaughtBetweenTicksLosesAtTheNextTick) {
    Loop2Fixture f;
    ASSERT_TRUE(f.RunUntilState<GameMenuState>());
    Press(f.View().MenuHud->BtnHide);
    // The five AI hiders plus the seeker; the player is not counted.
    ASSERT_TRUE(f.t.RunUntil([&] { return f.Manager().EnemiesCount() == 6; }, 5.0)) << "the seeker is out";
    // Just after a whole second of the device clock, so the next tick is almost a second away.
    ASSERT_TRUE(f.t.RunUntil([&] { return f.t.clock->UptimeMilliseconds() % 1000 < 17; }, 2.0));
    // One more frame leaves this second's tick behind. The catch then falls about 33 ms into the
    // second, the check after 0.5 s at about 533 ms, and the next tick is still to come.
    f.t.Step();
    f.Manager().Kill(*f.Level().Units[1]);
    f.t.RunFor(0.5);
    EXPECT_FALSE(f.View().EndGameHud->IsShown()) << "tested once per one-second tick";
    ASSERT_TRUE(f.t.RunUntil([&] { return f.View().EndGameHud->IsShown(); }, 1.0));
    EXPECT_FALSE(f.View().EndGameHud->IsWin());
    EXPECT_EQ(f.View().EndGameHud->TxtRestartLabel->text, "RESTART");
    EXPECT_FALSE(f.View().GameHud->IsShown());
}

TEST(Loop2States, TheEndScreenLeadsThroughUnloadToTheNextLevelsMenuWithTheSameMenuState) {
    Loop2Fixture f;
    // Created before the menu opens, so that the menu is the first entry. Initialisation and the
    // first load come before it and are missing from the expected list.
    StateLog log(f);
    ASSERT_TRUE(f.RunUntilState<GameMenuState>());
    // Kept to compare identity later: the second menu must be the same object, not just the same
    // type.
    GameState* menu = f.Current();
    Press(f.View().MenuHud->BtnHide);
    f.Model().IsTimeOut = true;  // the hider outlasted the clock
    ASSERT_TRUE(f.t.RunUntil([&] { return f.View().EndGameHud->IsShown(); }, 1.5));
    EXPECT_TRUE(f.View().EndGameHud->IsWin());
    EXPECT_EQ(f.View().EndGameHud->TxtRestartLabel->text, "NEXT");
    // Copied, because this level's scene is unloaded before the names are compared.
    const std::string firstLevel = SceneLoader::Of(f.t.world).GetSceneAt(1)->name();

    Press(f.View().EndGameHud->BtnRestart);  // no advertisement is ready: on at once
    EXPECT_NE(dynamic_cast<GameUnloadState*>(f.Current()), nullptr);
    EXPECT_FALSE(f.View().EndGameHud->IsShown());
    EXPECT_EQ(f.View().EndGameHud->BtnRestart->onClick.listenerCount(), 0) << "leaving the play state unmediates the end screen";
    // The controllers are gone as soon as the play state is left, without a frame in between.
    EXPECT_EQ(f.Manager().Player(), nullptr);
    EXPECT_EQ(f.Manager().EnemiesCount(), 0);

    ASSERT_TRUE(f.RunUntilState<GameMenuState>(2.0));
    EXPECT_EQ(f.Current(), menu) << "states reached by type are reused";
    EXPECT_EQ(f.Model().Level(), 2);
    EXPECT_NE(SceneLoader::Of(f.t.world).GetSceneAt(1)->name(), firstLevel);
    EXPECT_EQ(f.View().MenuHud->BtnHide->onClick.listenerCount(), 1) << "subscribed again";
    const std::vector<std::string> expected = {"GameMenuState", "GamePlayHideState", "GameUnloadState", "GameLoadState",
                                               "GameMenuState"};
    EXPECT_EQ(log.names, expected);
}

TEST(Loop2States, ASeekMatchIsWonWhenNoHiderIsLeft) {
    TempFolder content;
    Loop2Fixture f(ContentWithLevels(content, {OpenLevel("Duel", {{0, -5}, {0, 5}})}));
    ASSERT_TRUE(f.RunUntilState<GameMenuState>());
    Press(f.View().MenuHud->BtnSeek);
    // The match proper starts with the player, so the only hider is caught after that.
    ASSERT_TRUE(f.t.RunUntil([&] { return f.Manager().Player() != nullptr; }, 5.0));
    f.Manager().Kill(*f.Level().Units[1]);
    // One tick of a second and a little slack.
    ASSERT_TRUE(f.t.RunUntil([&] { return f.View().EndGameHud->IsShown(); }, 1.1));
    EXPECT_TRUE(f.View().EndGameHud->IsWin());
}

// The saved model picks the level the loop starts on; one it cannot use never leaves the
// screen blank. The game ships five levels (six scenes with the loop's own).
struct SavedLevelCase {
    const char* name;
    const char* saved;  // nullptr: no saved model
    int level;
};

class Loop2SavedLevel : public testing::TestWithParam<SavedLevelCase> {};

TEST_P(Loop2SavedLevel, StartsTheLoopOnAShippedLevel) {
    Loop2Fixture f;
    ASSERT_TRUE(f.built);
    // The loop is built but no frame has run, so the model is in the store before start-up reads
    // it.
    if (GetParam().saved) f.t.store->SetString(Game::Config::GameModel::kStoreKey, GetParam().saved);
    ASSERT_TRUE(f.RunUntilState<GameMenuState>(2.0)) << "the menu opens";
    EXPECT_EQ(f.Model().Level(), GetParam().level);
    // Scene 0 is the loop's own, so level n is the scene at index n.
    EXPECT_EQ(SceneLoader::Of(f.t.world).GetSceneAt(1)->name(), SceneLoader::Of(f.t.world).SceneNameAt(GetParam().level));
}

INSTANTIATE_TEST_SUITE_P(
    Models, Loop2SavedLevel,
    testing::Values(SavedLevelCase{"None", nullptr, 1}, SavedLevelCase{"Third", R"({"Level":3})", 3},
                    SavedLevelCase{"Last", R"({"Level":5})", 5}, SavedLevelCase{"BeyondTheLast", R"({"Level":9})", 5},
                    SavedLevelCase{"FarBeyond", R"({"Level":2000000000})", 5},
                    SavedLevelCase{"Zero", R"({"Level":0})", 1}, SavedLevelCase{"NotJson", "Level 3", 1},
                    SavedLevelCase{"NoLevel", R"({"level":3})", 1}),
    [](const auto& test) { return std::string(test.param.name); });

// In the menu only the unit that sees in every match (the seeker, unit 0) shows its view cones.
TEST(Loop2States, TheMenuShowsTheSightConesOfTheSeekerOnly) {
    Loop2Fixture f;
    ASSERT_TRUE(f.RunUntilState<GameMenuState>());
    // A few frames give the menu time to settle which cones are shown.
    f.t.RunFor(0.2);
    const auto& units = f.Level().Units;
    for (size_t i = 0; i < units.size(); ++i) {
        // Checked in the hierarchy, so a cone hidden through its parent counts as hidden too.
        EXPECT_EQ(units[i]->radar()->gameObject().activeInHierarchy(), i == 0) << i;
        EXPECT_EQ(units[i]->circleRadar()->gameObject().activeInHierarchy(), i == 0) << i;
    }
}
