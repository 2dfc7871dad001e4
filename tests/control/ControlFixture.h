#pragma once
// Shared set-up of the controller tests: a headless world with the roster, skin templates,
// a plain floor with optional walls and hiding points (a real level template, so the
// navigation mesh is there for the AI), characters placed by hand and a scripted stick.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterTemplates.h"
#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "control/HiderAIController.h"
#include "control/SeekerAIController.h"
#include "control/StickSource.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "level/HidePositionManager.h"
#include "level/LevelController.h"
#include "level/LevelDef.h"
#include "level/LevelTemplate.h"
#include "level/SkinDef.h"
#include "profile/UserData.h"

// A stick whose reading the test sets.
class ScriptedStick : public StickSource {
public:
    StickReading reading;
    StickReading ReadStick() const override { return reading; }
    void Hold(float h, float v) { reading = {true, h, v}; }
    void Release() { reading = {}; }
};

class ControlTest : public ::testing::Test {
protected:
    explicit ControlTest(uint64_t seed = 1) : t(seed) {
        roster = &CharacterManager::Instance();
        SkinDef hider;
        hider.id = "hider_1";
        hider.kind = SkinKind::Hider;
        roster->hiderTemplates.push_back(MakeCharacterTemplate(hider));
        SkinDef seeker;
        seeker.id = "seeker_rainbow_blue";
        seeker.kind = SkinKind::Seeker;
        roster->seekerTemplates.push_back(MakeCharacterTemplate(seeker));
        savedProfile = UserData::current;
        UserData::current = std::make_shared<UserData>();
    }
    ~ControlTest() override { UserData::current = savedProfile; }

    // A walled 20 x 20 floor centred on the origin (top at y = 0) with its navigation mesh,
    // hiding points at the given places and the given interior walls.
    void BuildLevel(std::vector<engine::Vec3> hidingPoints, std::vector<LevelBoxDef> walls = {}) {
        LevelDef def;
        def.name = "ControlLevel" + std::to_string(++levelCount_);
        def.file = "test/" + def.name + ".json";
        def.floorSize = {20.0f, 20.0f};
        def.walls = std::move(walls);
        def.hidingPoints = std::move(hidingPoints);
        def.spawn.position = {0.0f, 0.0f, 0.0f};
        engine::SceneObject& root = BuildLevelTemplate(def).Instantiate(t.world, engine::Vec3(0.0f));
        level = root.GetComponent<LevelController>();
        ASSERT_TRUE(level && level->navMeshData);
        auto& navigation = engine::nav::NavigationSystem::Of(t.world);
        ASSERT_TRUE(navigation.IsValid(navigation.AddNavigationData(*level->navMeshData, engine::Vec3(0.0f))));
    }

    Hider& AddHider(engine::Vec3 position, float heading = 0.0f) {
        Hider& h = *roster->GetHiderTemplate("hider_1")
                        ->Instantiate(t.world, position, engine::math::FromHeading(heading))
                        .GetComponent<Hider>();
        roster->hiders->push_back(h);
        return h;
    }
    Seeker& AddSeeker(engine::Vec3 position = engine::Vec3(0.0f), float heading = 0.0f) {
        Seeker& s = *roster->GetSeekerTemplate("seeker_rainbow_blue")
                         ->Instantiate(t.world, position, engine::math::FromHeading(heading))
                         .GetComponent<Seeker>();
        roster->seeker = s;
        return s;
    }
    // Computer control of a character on a navigation agent of its own.
    HiderAIController& AddHiderAI(Hider& h) {
        auto& agent = h.gameObject().AddComponent<engine::nav::NavAgent>();
        auto& ai = h.gameObject().AddComponent<HiderAIController>();
        ai.Setup(h, agent);
        return ai;
    }
    SeekerAIController& AddSeekerAI(Seeker& s) {
        auto& agent = s.gameObject().AddComponent<engine::nav::NavAgent>();
        auto& ai = s.gameObject().AddComponent<SeekerAIController>();
        ai.Setup(s, agent);
        return ai;
    }
    static float Heading(const engine::Component& c) { return engine::math::Repeat360(c.transform().heading()); }
    static float Flat(const engine::Vec3& a, const engine::Vec3& b) {
        return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
    }

    TestWorld t;
    CharacterManager* roster = nullptr;
    LevelController* level = nullptr;
    std::shared_ptr<UserData> savedProfile;

private:
    int levelCount_ = 0;
};
