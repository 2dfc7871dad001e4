#pragma once
// Shared set-up of the booster and pickup tests: the roster fixture with one physics step per
// frame and the profile left as it is, characters dressed with their effects
// (and, for the player's, the mover and controller the match driver adds), and levels built
// by the real level template with the pickup decorators registered. The layer matrix is
// reset after each test.
#include <gtest/gtest.h>

#include <string>

#include "RosterFixture.h"
#include "boosters/Boosters.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterTemplates.h"
#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "control/HiderPlayerController.h"
#include "control/SeekerPlayerControler.h"
#include "core/GameLayers.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "level/LevelTemplate.h"
#include "level/SkinDef.h"
#include "pickups/Pickups.h"

inline int LayerOf(const char* name) { return engine::physics::Layers::NameToLayer(name); }

// Whether the layer pair of the player's wall passing is switched off.
inline bool WallsIgnored() {
    using engine::physics::Physics;
    return Physics::GetIgnoreLayerCollision(LayerOf(LayerNames::Player), LayerOf(LayerNames::Wall)) &&
           Physics::GetIgnoreLayerCollision(LayerOf(LayerNames::PlayerTrigger), LayerOf(LayerNames::Door));
}
inline bool WallsCollide() {
    using engine::physics::Physics;
    return !Physics::GetIgnoreLayerCollision(LayerOf(LayerNames::Player), LayerOf(LayerNames::Wall)) &&
           !Physics::GetIgnoreLayerCollision(LayerOf(LayerNames::PlayerTrigger), LayerOf(LayerNames::Door));
}

class PlayTest : public RosterTest {
protected:
    // One physics step per frame; the profile is left as it is.
    PlayTest() : RosterTest({.frameTime = 0.02f, .freshProfile = false}) { RegisterPickups(); }
    ~PlayTest() override {
        LevelObjectFactory::Clear();
        engine::physics::Physics::ResetLayerCollisionMatrix();
    }

    // A dressed hider; the player's gets a capsule mover and a HiderPlayerController.
    Hider& AddHider(engine::Vec3 position, bool player = false) {
        Hider& h = characters.AddHider(position);
        AddCharacterEffects(h);
        if (player) MakePlayer(h);
        return h;
    }
    // A dressed seeker facing `heading`; the player's gets a mover and a SeekerPlayerControler.
    Seeker& AddSeeker(engine::Vec3 position, bool player = false, float heading = 0.0f) {
        Seeker& s = characters.AddSeeker(position, heading);
        AddCharacterEffects(s);
        if (player) MakePlayer(s);
        return s;
    }
    // The player's control as the match driver adds it, the character marked as the player's.
    template <class C>
    void MakePlayer(C& character) {
        characters.AddPlayerControl(character);
        character.isPlayer = true;
        character.SetLayerAsPlayer();
    }
    static HiderPlayerController& ControllerOf(Hider& h) { return *h.gameObject().GetComponent<HiderPlayerController>(); }
    static SeekerPlayerControler& ControllerOf(Seeker& s) { return *s.gameObject().GetComponent<SeekerPlayerControler>(); }
    static engine::render::MeshRenderer& BodyOf(Hider& h) { return *h.skinnedMeshRenderers.at(0); }
    static engine::render::MeshRenderer& BodyOf(Seeker& s) { return *s.skinnedMeshRenderer.at(0); }

    // A walled 20 x 20 level with the given objects, at the origin.
    engine::SceneObject& AddLevel(LevelDef def) {
        def.name = def.name.empty() ? "PickupLevel" : def.name;
        def.file = "test/" + def.name + ".json";
        def.floorSize = {20.0f, 20.0f};
        for (int i = 0; i < LevelDef::kMinHidingPoints; ++i) def.hidingPoints.push_back({-7.0f + 2.8f * i, 0.0f, 8.0f});
        return TestRoster::AddLevel(t.world, def);
    }
    // The first object of that name under the level (level objects keep their kind's name).
    static engine::SceneObject& Find(engine::SceneObject& level, const char* group, int index = 0) {
        engine::Transform* g = level.transform().Find(group);
        EXPECT_NE(g, nullptr) << group;
        return g->GetChild(index).gameObject();
    }
    // Puts the character there and lets two physics steps report the contacts.
    void Place(Character& c, engine::Vec3 position) {
        c.transform().SetPosition(position);
        t.Step();
        t.Step();
    }
};
