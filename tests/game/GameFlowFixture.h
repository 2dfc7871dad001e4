#pragma once
// A game scene on a headless TestWorld with simple level templates (a LevelController and a
// spawn object, no walls or navigation data) and the default skins. Matches are driven by
// calling the driver's operations and the characters' events directly: the movement and AI
// drivers are switched off once the characters have started, so nothing else catches or
// moves anyone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "characters/CameraFollowPlayer.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterTemplates.h"
#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "control/HiderAIController.h"
#include "control/HiderPlayerController.h"
#include "control/SeekerAIController.h"
#include "control/SeekerPlayerControler.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/platform/services/Services.h"
#include "engine/render/render.h"
#include "game/GameFlow.h"
#include "level/CharacterPoints.h"
#include "level/LevelController.h"
#include "level/LevelTemplate.h"
#include "level/SkinDef.h"
#include "profile/UserData.h"
#include "scene/GameScene.h"
#include "services/RemoteConfigControl.h"
#include "ui/LoadingView.h"

struct LevelSpec {
    float duration = 30.0f;
    float minHiderSeekCount = 6.0f;
    float offsetY = 0.0f;
    engine::Vec3 spawn{0.0f, 0.0f, -4.0f};  // the spawn object's place in the level
    engine::Vec4 wall{0.9f, 0.3f, 0.4f, 1.0f};
    engine::Vec4 floor{1.0f, 0.9f, 0.7f, 1.0f};
};

// A plain walled level (real template and navigation data) with the given settings.
inline engine::Template MakeTestLevel(const std::string& name, LevelSpec settings) {
    LevelDef def;
    def.name = name;
    def.file = "test/" + name + ".json";
    def.duration = settings.duration;
    def.minHiderSeekCount = settings.minHiderSeekCount;
    def.offsetY = settings.offsetY;
    def.colors.wall = settings.wall;
    def.colors.floor = settings.floor;
    def.floorSize = {20.0f, 20.0f};
    def.spawn.position = settings.spawn;
    for (int i = 0; i < 6; ++i) def.hidingPoints.push_back({-7.0f + 2.8f * i, 0.0f, 6.0f});
    return BuildLevelTemplate(def);
}

inline SkinDef TestSkin(const char* id, SkinKind kind) {
    SkinDef s;
    s.id = id;
    s.kind = kind;
    return s;
}

class GameFlowTest : public ::testing::Test {
public:
    TestWorld t;
    GameFlow* flow = nullptr;
    std::vector<MatchResult> results;

    // Builds the scene with the given level templates (one default level when empty).
    void Build(std::vector<GameLevelTemplate> levels = {}) {
        UserData::Load(true);  // a fresh profile from the fresh store
        if (levels.empty()) levels.push_back({MakeTestLevel("Level_01", {}), 0.0f});
        GameSceneOptions options;
        options.levelTemplates = std::move(levels);
        options.hiderTemplates = {MakeCharacterTemplate(TestSkin("hider_1", SkinKind::Hider)),
                                  MakeCharacterTemplate(TestSkin("hider_2", SkinKind::Hider))};
        options.seekerTemplates = {MakeCharacterTemplate(TestSkin("seeker_rainbow_blue", SkinKind::Seeker))};
        flow = BuildGameScene(t.world, options);
        ASSERT_NE(flow, nullptr);
        flow->OnMatchEnd.Attach([this](const MatchResult& r) { results.push_back(r); });
    }
    // Builds, runs the start-up frame and closes the loading screen (the first level loads).
    void BuildAndLoad(std::vector<GameLevelTemplate> levels = {}) {
        Build(std::move(levels));
        if (HasFatalFailure()) return;
        t.Step();
        ASSERT_TRUE(flow->loadingView);
        flow->loadingView->Close();
        ASSERT_TRUE(flow->levelInstance);
    }

    // Keeps the content's remote_config.json (rating levels, minimum ad level) out of a test:
    // the shared remote values go back to their defaults and the first fetch fails.
    void FailFirstRemoteFetch() {
        RemoteConfigControl::ResetSharedValues();
        engine::platform::Services::Of(t.world).localRemoteConfig().ScriptNextFetch(engine::platform::FetchOutcome::Failure);
    }

    CharacterManager& roster() { return *flow->characterManager; }
    Hider& hider(int i) { return *(*roster().hiders)[i]; }
    Seeker& seeker() { return *roster().seeker; }

    // Starts a match and runs past the character start (0.5 s); then switches the drivers off.
    void StartMatch(GameMode mode) {
        startTime = t.world.time().time;
        if (mode == GameMode::Seek) flow->OnPlayModeSeek();
        else flow->OnPlayModeHide();
        t.RunFor(0.55);
        StopDrivers();
    }
    // Runs until the countdown has ended (5.4 s after the start).
    void RunToClock() {
        ASSERT_TRUE(t.RunUntil([&] { return flow->isCountdownPlayingTime; }, 6.0));
        StopDrivers();
    }
    double SinceStart() const { return t.world.time().time - startTime; }

    void StopDrivers() {
        auto off = [](engine::SceneObject& o) {
            for (auto* c : o.GetComponents<HiderAIController>()) c->SetEnabled(false);
            for (auto* c : o.GetComponents<SeekerAIController>()) c->SetEnabled(false);
            for (auto* c : o.GetComponents<HiderPlayerController>()) c->SetEnabled(false);
            for (auto* c : o.GetComponents<SeekerPlayerControler>()) c->SetEnabled(false);
            for (auto* c : o.GetComponents<engine::nav::NavAgent>()) c->SetEnabled(false);
        };
        for (auto& h : *roster().hiders)
            if (h) off(h->gameObject());
        if (roster().seeker) off(roster().seeker->gameObject());
    }

    int coins() const { return UserData::current->coin; }

    double startTime = 0.0;
};
