#pragma once
// Shared set-up of the controller tests: the roster fixture, a plain floor with optional
// walls and hiding points (a real level template, so the navigation mesh is there for the
// AI), characters placed by hand and a scripted stick.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RosterFixture.h"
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

class ControlTest : public RosterTest {
protected:
    explicit ControlTest(uint64_t seed = 1) : RosterTest({.seed = seed}) {}

    // A walled 20 x 20 floor centred on the origin (top at y = 0) with its navigation mesh,
    // hiding points at the given places and the given interior walls.
    void BuildLevel(std::vector<engine::Vec3> hidingPoints, std::vector<LevelBoxDef> walls = {}) {
        LevelDef def = TestRoster::FloorLevel("ControlLevel" + std::to_string(++levelCount_));
        def.walls = std::move(walls);
        def.hidingPoints = std::move(hidingPoints);
        def.spawn.position = {0.0f, 0.0f, 0.0f};
        engine::SceneObject& root = TestRoster::AddLevel(t.world, def);
        level = root.GetComponent<LevelController>();
        ASSERT_TRUE(level && level->navMeshData);
        ASSERT_TRUE(TestRoster::AddNavigation(t.world, root));
    }

    Hider& AddHider(engine::Vec3 position, float heading = 0.0f) { return characters.AddHider(position, heading); }
    Seeker& AddSeeker(engine::Vec3 position = engine::Vec3(0.0f), float heading = 0.0f) {
        return characters.AddSeeker(position, heading);
    }
    // Computer control of a character on a navigation agent of its own.
    HiderAIController& AddHiderAI(Hider& h) { return characters.AddAI(h); }
    SeekerAIController& AddSeekerAI(Seeker& s) { return characters.AddAI(s); }
    static float Heading(const engine::Component& c) { return engine::math::Repeat360(c.transform().heading()); }
    static float Flat(const engine::Vec3& a, const engine::Vec3& b) {
        return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
    }

    LevelController* level = nullptr;

private:
    int levelCount_ = 0;
};
