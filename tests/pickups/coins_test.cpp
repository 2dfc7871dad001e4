// Coins in a real game scene: whoever walks into a coin takes it, only the player's character
// is paid.
#include "characters/SpeedBoostEffect.h"
#include "engine/audio/audio.h"
#include "pickups/CoinController.h"
#include "look/GameClips.h"
#include "tests/game/GameFlowFixture.h"

namespace {

class CoinTest : public GameFlowTest {
protected:
    // Runs before the base fixture's own members are destroyed, so the factory is emptied while
    // the test world still exists and nothing it holds carries over into the next test.
    ~CoinTest() override { LevelObjectFactory::Clear(); }

    void LoadLevelWithCoins() {
        LevelDef def;
        def.name = "CoinLevel";
        def.file = "test/CoinLevel.json";
        def.floorSize = {20.0f, 20.0f};
        def.spawn.position = {0.0f, 0.0f, -4.0f};
        for (int i = 0; i < 6; ++i) def.hidingPoints.push_back({-7.0f + 2.8f * i, 0.0f, 6.0f});
        def.coins = {{{-5.0f, 0.0f, 3.0f}, 1}, {{5.0f, 0.0f, 3.0f}, 3}};
        BuildAndLoad({{BuildLevelTemplate(def), 0.0f}});
    }
    // Looks the coin up by its place under "Coins", which follows the order of def.coins: index 0
    // is worth 1, index 1 is worth 3. A taken coin can still be looked up, since taking hides its
    // pivot and leaves the object in place.
    CoinController& Coin(int index) {
        engine::Transform* coins = flow->levelInstance->transform().Find("Coins");
        return *coins->GetChild(index).gameObject().GetComponent<CoinController>();
    }
    void WalkInto(Character& c, CoinController& coin) {
        c.transform().SetPosition(coin.transform().position());
        t.RunFor(0.1);
    }
};

TEST_F(CoinTest, ACoinTakenByAComputerHiderIsGoneAndPaysThePlayerNothing) {
    LoadLevelWithCoins();
    // A fatal failure inside the helper returns from the helper alone, so the test has to stop
    // itself before it uses a level that did not load.
    if (HasFatalFailure()) return;
    StartMatch(GameMode::Hide);
    const int balance = coins();
    Character* taker = nullptr;
    CoinController::CoinCollectedEvent.Attach(*flow, [&](Character& c, CoinController&) { taker = &c; });

    WalkInto(hider(1), Coin(0));
    EXPECT_EQ(taker, &hider(1));
    EXPECT_TRUE(Coin(0).collected());
    EXPECT_FALSE(Coin(0).pivot->activeSelf());
    EXPECT_EQ(coins(), balance);
    EXPECT_EQ(flow->collectedCoin, 0);

    WalkInto(hider(0), Coin(0));  // gone for good: nothing left to take
    EXPECT_EQ(coins(), balance);

    WalkInto(hider(0), Coin(1));
    EXPECT_EQ(taker, &hider(0));
    EXPECT_EQ(coins(), balance + 3);
    EXPECT_EQ(flow->collectedCoin, 3);
    // Two sounds for two successful pickups: the computer hider's coin is heard though it pays
    // nothing, and the walk into the spent coin adds none.
    EXPECT_EQ(engine::audio::AudioSystem::Of(t.world).PlayCount(look::clips::kCoin), 2);
}

TEST_F(CoinTest, ThePlayersSeekerIsPaidForTheCoinsItTakes) {
    LoadLevelWithCoins();
    if (HasFatalFailure()) return;
    StartMatch(GameMode::Seek);
    const int balance = coins();
    // Worth 1, so the balance would rise by 4 if this coin were paid as well.
    WalkInto(hider(0), Coin(0));  // a computer hider in Seek mode
    WalkInto(seeker(), Coin(1));
    EXPECT_EQ(coins(), balance + 3);
}

TEST_F(CoinTest, TheScenesCharactersWearTheirEffects) {
    LoadLevelWithCoins();
    if (HasFatalFailure()) return;
    t.Step();
    for (auto& h : *roster().hiders) {
        ASSERT_TRUE(h);
        EXPECT_TRUE(h->cageEffect);
        EXPECT_TRUE(h->movingEffect);
    }
    EXPECT_NE(seeker().gameObject().GetComponent<SpeedBoostEffect>(), nullptr);
}

}  // namespace
