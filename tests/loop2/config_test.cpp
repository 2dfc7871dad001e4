/*
 * Checks the second loop's parameter table, its saved level and its layer masks. A parameter sits
 * in ParamsMap as a number, a text or a vector, and GetValue and GetV3Value convert it when it is
 * read or throw. The model tests share a fixture that installs a fresh in-memory store as the
 * default before each test, so a level set through one GameModel reaches the next Load by way of
 * the "model" record. The mask tests need no set-up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "loop2/config/GameConfig.h"
#include "loop2/config/GameModel.h"
#include "loop2/layers/LayerUtils.h"
#include "loop2/states/GameInitializeState.h"
#include "loop2/utils/Exceptions.h"

using Game::Config::GameConfig;
using Game::Config::GameModel;
using Game::Config::GameParam;
using Game::Utilities::LayerUtils;

namespace {

struct VectorCase {
    const char* text;
    bool ok;
    // Also compared when parsing fails, where it holds the part that was read: "(1, 2)" reports
    // false and leaves (1, 2, 0).
    engine::Vec3 expected;
};
// GoogleTest finds this by argument lookup and uses it to show the case in failure messages, so it
// has to stay in the same namespace as VectorCase.
void PrintTo(const VectorCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class TryParseVector3 : public ::testing::TestWithParam<VectorCase> {};

TEST_P(TryParseVector3, ReadsParenthesesOrObjectFormAndReportsFailure) {
    // Starts at 9 so that a component the parser leaves untouched would show. In "x:1,y:abc,z:3"
    // the 1 is kept, y fails, and z comes back as 0 although its text is valid, because reading
    // stops at the first bad piece.
    engine::Vec3 v(9.0f);
    bool ok = false;
    ASSERT_NO_THROW(ok = GameConfig::TryParseVector3(GetParam().text, v));
    EXPECT_EQ(ok, GetParam().ok);
    EXPECT_EQ(v, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TryParseVector3,
    ::testing::Values(VectorCase{"(1, 2, 3)", true, {1, 2, 3}},
                      VectorCase{"x:1,y:abc,z:3", false, {1, 0, 0}},
                      VectorCase{"{\"x\":1.5,\"y\":-2,\"z\":3}", true, {1.5f, -2, 3}},
                      VectorCase{"{\"x\": 1,\r\n \"y\": 2,\r\n \"z\": 3}", true, {1, 2, 3}},
                      VectorCase{"(0.5,0,-4)", true, {0.5f, 0, -4}},
                      VectorCase{"(1, 2)", false, {1, 2, 0}},      // too few pieces
                      VectorCase{"1, 2, 3", false, {0, 0, 0}},     // pieces without ':'
                      VectorCase{"", false, {0, 0, 0}}));

struct DefaultCase {
    GameParam param;
    float value;
};

TEST(GameConfig, HoldsTheDefaultTableReadAsFloats) {
    const DefaultCase table[] = {
        {GameParam::Speed, 1},           {GameParam::AngleLerpFactor, 10},       {GameParam::UnitRotateSpeed, 300},
        {GameParam::EnemySpeed, 5},      {GameParam::GameStartDelayDuration, 3}, {GameParam::CoinRadius, 1},
        {GameParam::CameraGameZoom, 60}, {GameParam::CameraMenuZoom, 88},        {GameParam::CameraSeekZoom, 15},
        {GameParam::CoinsByRescue, 10},  {GameParam::AudibilityRadius, 10},      {GameParam::MinDistanceToEnemy, 5},
        {GameParam::RescueReloadDuration, 3},
    };
    auto config = Game::States::GameInitializeState::LoadConfig();
    // Equal sizes together with a successful lookup of each of the 13 rows mean that no parameter
    // is missing and none is extra. A new default needs a row here.
    ASSERT_EQ(config->ParamsMap.size(), std::size(table));
    for (const auto& row : table) EXPECT_EQ(config->GetValue(row.param), row.value) << Utils::EnumUtils::GetName(row.param);
    EXPECT_TRUE(std::holds_alternative<int32_t>(config->ParamsMap.at(GameParam::Speed))) << "Speed is stored as an integer";
}

TEST(GameConfig, AMissingParameterIsKeyNotFoundNamedAfterIt) {
    GameConfig config;
    // A default-constructed config already holds the table, so the entry has to be erased to be
    // missing.
    config.ParamsMap.erase(GameParam::AudibilityRadius);
    try {
        config.GetValue(GameParam::AudibilityRadius);
        // Reached only if GetValue returns; the try block is there because the exception's text is
        // checked as well as its type.
        FAIL();
    } catch (const Utils::KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "AudibilityRadius");
    }
    EXPECT_THROW(config.GetV3Value(GameParam::AudibilityRadius), Utils::KeyNotFoundException);
}

TEST(GameConfig, AVectorGivenAsTextIsParsedOnceAndStoredBack) {
    GameConfig config;
    config.ParamsMap[GameParam::CoinRadius] = std::string("(0,1,0)");
    EXPECT_EQ(config.GetV3Value(GameParam::CoinRadius), engine::Vec3(0, 1, 0));
    // The read replaces the text in the map with the parsed Vec3. That is why GetValue below meets
    // a vector and throws a cast error, not a missing key.
    EXPECT_TRUE(std::holds_alternative<engine::Vec3>(config.ParamsMap[GameParam::CoinRadius]));
    EXPECT_THROW(config.GetValue(GameParam::CoinRadius), Utils::InvalidCastException);
}

TEST(GameConfig, ANumberIsNoVector) {
    GameConfig config;
    EXPECT_THROW(config.GetV3Value(GameParam::Speed), Utils::InvalidCastException);
    EXPECT_TRUE(std::holds_alternative<int32_t>(config.ParamsMap[GameParam::Speed])) << "a failed parse stores nothing";
}

struct ModelFixture : ::testing::Test {
    void SetUp() override {
        // A new store for each test keeps levels from leaking between tests; the fixture holds on
        // to it to look at the raw record. It must be installed before the first Load.
        store = std::make_shared<engine::store::MemoryStore>();
        engine::store::SetDefaultStore(store);
    }
    std::shared_ptr<engine::store::MemoryStore> store;
    GameConfig config;
};

TEST_F(ModelFixture, AFirstLoadStartsAtLevelOneNotTimedOut) {
    auto model = GameModel::Load(config);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Level(), 1);
    EXPECT_FALSE(model->IsTimeOut);
    // Level 1 comes from Load; a model constructed directly stays at 0.
    EXPECT_EQ(GameModel().Level(), 0);
}

TEST_F(ModelFixture, TheLevelCarriesOverToTheNextLoadAndTheTimeOutDoesNot) {
    auto model = GameModel::Load(config);
    model->IsTimeOut = true;
    model->SetLevel(model->Level() + 1);
    // SetLevel writes the record by itself, with no separate save. IsTimeOut was already true at
    // that point and is still absent from the text, which is why the next load starts with it
    // false.
    EXPECT_EQ(store->GetString("model"), "{\"Level\":2}");

    auto next = GameModel::Load(config);
    // Each load makes a new object, so the two pointers differ and the old model keeps its own
    // flags.
    EXPECT_NE(next, model);
    EXPECT_EQ(next->Level(), 2);
    EXPECT_FALSE(next->IsTimeOut);
}

TEST_F(ModelFixture, RemoveStartsAgainAtLevelOne) {
    auto model = GameModel::Load(config);
    model->SetLevel(4);
    model->Remove();
    EXPECT_FALSE(store->HasKey("model"));
    EXPECT_EQ(GameModel::Load(config)->Level(), 1);
    EXPECT_NO_THROW(model->Remove()) << "removing an absent record is harmless";
}

TEST_F(ModelFixture, AnUnreadableRecordLoadsAsLevelOne) {
    // In turn: text that is not JSON, a level below 1, a level stored as a string, and an array
    // where an object belongs. Each falls back to level 1 instead of throwing.
    for (const char* bad : {"not json", "{\"Level\":0}", "{\"Level\":\"3\"}", "[]"}) {
        store->SetString("model", bad);
        EXPECT_EQ(GameModel::Load(config)->Level(), 1) << bad;
    }
}

TEST_F(ModelFixture, SetChangedRaisesChangedOnlyWhenSet) {
    GameModel model(config);
    // With no handler set the call does nothing, and it is not replayed later: the count below is
    // 1, not 2.
    EXPECT_NO_THROW(model.SetChanged());
    int raised = 0;
    model.Changed = Utils::Action<>([&] { ++raised; });
    model.SetChanged();
    EXPECT_EQ(raised, 1);
}

TEST(LayerUtils, VictimAndRadarMasksAreComplements) {
    const uint32_t victim = LayerUtils::GetVictimLayerMask();
    const uint32_t radar = LayerUtils::GetRadarAllLayerMask();
    EXPECT_EQ(victim, 1u << 16);
    EXPECT_EQ(victim & radar, 0u);
    // No shared bit and a union of all 32 bits make each mask the inverse of the other: 0x00010000
    // and 0xFFFEFFFF.
    EXPECT_EQ(victim | radar, 0xFFFFFFFFu);
    EXPECT_EQ(LayerUtils::GetVictimLayer(true), 16);
    EXPECT_EQ(LayerUtils::GetVictimLayer(false), 0);
    // Covers both results of GetVictimLayer, bit 16 and bit 0, so victims and other units alike
    // are in it.
    EXPECT_EQ(LayerUtils::GetDoorsLayerMask(), (1u << 16) | 1u);
}

}  // namespace
