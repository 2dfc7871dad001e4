#pragma once
// Shared set-up of the character tests: a headless world with the roster singleton, skin
// templates made from records written here, and helpers to place characters and static
// colliders (floor, water, walls) on named layers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestWorld.h"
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

class CharacterTest : public ::testing::Test {
protected:
    CharacterTest() {
        t.frameTime = 0.02f;  // one physics step per frame
        roster = &CharacterManager::Instance();
        for (const char* id : {"hider_1", "hider_2"})
            roster->hiderTemplates.push_back(MakeCharacterTemplate(MakeSkin(id, SkinKind::Hider)));
        for (const char* id : {"seeker_rainbow_blue", "seeker_red"})
            roster->seekerTemplates.push_back(MakeCharacterTemplate(MakeSkin(id, SkinKind::Seeker)));
        savedProfile = UserData::current;
        UserData::current = std::make_shared<UserData>();
    }
    ~CharacterTest() override { UserData::current = savedProfile; }

    Hider& AddHider(engine::Vec3 position, std::string id = "hider_1") {
        Hider& h = *roster->GetHiderTemplate(id)->Instantiate(t.world, position).GetComponent<Hider>();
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
    // A static box on a named layer; size in full edge lengths.
    engine::SceneObject& AddBox(const char* layer, engine::Vec3 center, engine::Vec3 size) {
        auto& o = t.world.CreateObject(std::string(layer) + "Box");
        o.SetLayer(engine::physics::Layers::NameToLayer(layer));
        o.transform().SetPosition(center);
        o.AddComponentWith<engine::physics::BoxCollider>([&](engine::physics::BoxCollider& b) { b.size = size; });
        return o;
    }

    TestWorld t;
    CharacterManager* roster = nullptr;
    std::shared_ptr<UserData> savedProfile;
};
