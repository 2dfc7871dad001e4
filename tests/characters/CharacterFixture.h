#pragma once
// Shared set-up of the character tests: the roster fixture with one physics step per frame,
// two hider and two seeker skins made from records written here (seekers larger), and
// helpers to place characters and static colliders (floor, water, walls) on named layers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RosterFixture.h"
#include "characters/CharacterManager.h"
#include "characters/CharacterTemplates.h"
#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "engine/anim/Animator.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "level/SkinDef.h"
#include "profile/UserData.h"

inline SkinDef MakeSkin(std::string id, SkinKind kind) {
    SkinDef s;
    s.id = std::move(id);
    s.kind = kind;
    if (kind == SkinKind::Seeker) {
        s.height = 1.45f;
        s.radius = 0.42f;
    }
    return s;
}

class CharacterTest : public RosterTest {
protected:
    CharacterTest()
        : RosterTest({.frameTime = 0.02f,  // one physics step per frame
                      .hiderSkins = {MakeSkin("hider_1", SkinKind::Hider), MakeSkin("hider_2", SkinKind::Hider)},
                      .seekerSkins = {MakeSkin("seeker_rainbow_blue", SkinKind::Seeker),
                                      MakeSkin("seeker_red", SkinKind::Seeker)}}) {}

    Hider& AddHider(engine::Vec3 position, std::string id = "hider_1") {
        return characters.AddHider(position, 0.0f, id);
    }
    Seeker& AddSeeker(engine::Vec3 position = engine::Vec3(0.0f), float heading = 0.0f) {
        return characters.AddSeeker(position, heading, "seeker_rainbow_blue");
    }
    // A static box on a named layer; size in full edge lengths.
    engine::SceneObject& AddBox(const char* layer, engine::Vec3 center, engine::Vec3 size) {
        auto& o = t.world.CreateObject(std::string(layer) + "Box");
        o.SetLayer(engine::physics::Layers::NameToLayer(layer));
        o.transform().SetPosition(center);
        o.AddComponentWith<engine::physics::BoxCollider>([&](engine::physics::BoxCollider& b) { b.size = size; });
        return o;
    }
};
