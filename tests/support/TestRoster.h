#pragma once
// TestRoster: the characters of a test or a benchmark, placed by hand instead of by the match
// driver. It fills the world's roster (CharacterManager) with templates made from plain skin
// records, builds levels with the real level template, and adds the parts the match driver
// would: computer control on a navigation agent, or the player's mover and controller.
// Header-only and free of GoogleTest, so bench/ uses it too; RosterFixture.h wraps it in a
// test fixture.
//
//   engine::SceneObject& level = TestRoster::AddLevel(world, TestRoster::FloorLevel("Arena"));
//   TestRoster::AddNavigation(world, level);
//   TestRoster characters(world);                        // hider_1 and seeker_rainbow_blue
//   Hider& h = characters.AddHider({2, 0, 0});
//   characters.AddAI(h);
//   Seeker& s = characters.AddSeeker({0, 0, -3}, 90.0f);
//   characters.AddPlayerControl(s);                      // mover + SeekerPlayerControler
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/CharacterTemplates.h"
#include "characters/Hider.h"
#include "level/LevelController.h"
#include "characters/Seeker.h"
#include "control/HiderAIController.h"
#include "control/HiderPlayerController.h"
#include "control/SeekerAIController.h"
#include "control/SeekerPlayerControler.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/CapsuleMover.h"
#include "level/LevelDef.h"
#include "level/LevelTemplate.h"
#include "level/SkinDef.h"

class TestRoster {
public:
    // A skin record with only its id and kind set (every size and colour at its default).
    static SkinDef PlainSkin(std::string id, SkinKind kind) {
        SkinDef s;
        s.id = std::move(id);
        s.kind = kind;
        return s;
    }

    // Adds one template per skin to the world's roster, hiders and seekers in the given order.
    explicit TestRoster(engine::World& world,
                        const std::vector<SkinDef>& hiderSkins = {PlainSkin("hider_1", SkinKind::Hider)},
                        const std::vector<SkinDef>& seekerSkins = {PlainSkin("seeker_rainbow_blue", SkinKind::Seeker)})
        : world_(world) {
        world.MakeCurrent();
        manager_ = &CharacterManager::Instance();
        for (const SkinDef& skin : hiderSkins) manager_->hiderTemplates.push_back(MakeCharacterTemplate(skin));
        for (const SkinDef& skin : seekerSkins) manager_->seekerTemplates.push_back(MakeCharacterTemplate(skin));
    }

    CharacterManager& manager() const { return *manager_; }

    // A walled 20 x 20 floor centred on the origin (top at y = 0), its file under test/.
    static LevelDef FloorLevel(std::string name) {
        LevelDef def;
        def.name = std::move(name);
        def.file = "test/" + def.name + ".json";
        def.floorSize = {20.0f, 20.0f};
        return def;
    }
    // The level's root, built by the real level template at the origin. Levels need no
    // roster, so a level can come before the characters, as in a match.
    static engine::SceneObject& AddLevel(engine::World& world, const LevelDef& def) {
        return BuildLevelTemplate(def).Instantiate(world, engine::Vec3(0.0f));
    }
    // Hands the level's navigation mesh to the world's navigation, for the navigation agents;
    // false when the level has none or the navigation refused it.
    static bool AddNavigation(engine::World& world, engine::SceneObject& level) {
        auto* controller = level.GetComponent<LevelController>();
        if (!controller || !controller->navMeshData) return false;
        auto& navigation = engine::nav::NavigationSystem::Of(world);
        return navigation.IsValid(navigation.AddNavigationData(*controller->navMeshData, engine::Vec3(0.0f)));
    }

    // A hider of the skin (the first template when empty) facing `heading` degrees, enlisted
    // in the roster's hiders.
    Hider& AddHider(engine::Vec3 position, float heading = 0.0f, std::string_view skin = {}) {
        Hider& h = *Found(skin.empty() ? &manager_->hiderTemplates.at(0) : manager_->GetHiderTemplate(skin), skin)
                        .Instantiate(world_, position, engine::math::FromHeading(heading))
                        .GetComponent<Hider>();
        manager_->hiders->push_back(h);
        return h;
    }
    // A seeker of the skin (the first template when empty) facing `heading`, made the roster's seeker.
    Seeker& AddSeeker(engine::Vec3 position = engine::Vec3(0.0f), float heading = 0.0f, std::string_view skin = {}) {
        Seeker& s = *Found(skin.empty() ? &manager_->seekerTemplates.at(0) : manager_->GetSeekerTemplate(skin), skin)
                         .Instantiate(world_, position, engine::math::FromHeading(heading))
                         .GetComponent<Seeker>();
        manager_->seeker = s;
        return s;
    }

    // Computer control on a navigation agent of the character's own.
    HiderAIController& AddAI(Hider& h) {
        auto& agent = h.gameObject().AddComponent<engine::nav::NavAgent>();
        auto& ai = h.gameObject().AddComponent<HiderAIController>();
        ai.Setup(h, agent);
        return ai;
    }
    SeekerAIController& AddAI(Seeker& s) {
        auto& agent = s.gameObject().AddComponent<engine::nav::NavAgent>();
        auto& ai = s.gameObject().AddComponent<SeekerAIController>();
        ai.Setup(s, agent);
        return ai;
    }

    // The player's control as the match driver adds it: a capsule mover and the controller.
    // The character is not marked as the player's (isPlayer, layer); callers that need it do so.
    HiderPlayerController& AddPlayerControl(Hider& h) {
        auto& mover = h.gameObject().AddComponent<engine::physics::CapsuleMover>();
        auto& control = h.gameObject().AddComponent<HiderPlayerController>();
        control.SetUp(h, mover);
        return control;
    }
    SeekerPlayerControler& AddPlayerControl(Seeker& s) {
        auto& mover = s.gameObject().AddComponent<engine::physics::CapsuleMover>();
        auto& control = s.gameObject().AddComponent<SeekerPlayerControler>();
        control.Setup(s, mover);
        return control;
    }

private:
    // A skin the roster was not given is the caller's mistake: say which and stop.
    static const engine::Template& Found(const engine::Template* t, std::string_view skin) {
        if (t) return *t;
        std::fprintf(stderr, "TestRoster: no template for the skin \"%s\"\n", std::string(skin).c_str());
        std::abort();
    }

    engine::World& world_;
    CharacterManager* manager_ = nullptr;
};
