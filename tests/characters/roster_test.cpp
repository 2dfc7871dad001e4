// The roster: templates by id, Spawn, ReplaceHider / ReplaceSeeker, Clear, the singleton
// guard, and the character templates built from skin records.
#include "CharacterFixture.h"
#include "look/CharacterControllers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

using engine::Vec3;

namespace {

// The lookup is case-sensitive and kept apart by kind: a seeker's id finds nothing among the
// hiders. A miss gives null, not a default template.
TEST_F(CharacterTest, TemplatesAreFoundByExactId) {
    EXPECT_EQ(roster->GetHiderTemplate("hider_2")->name(), "hider_2");
    EXPECT_EQ(roster->GetSeekerTemplate("seeker_red")->name(), "seeker_red");
    EXPECT_EQ(roster->GetHiderTemplate("Hider_2"), nullptr);
    EXPECT_EQ(roster->GetHiderTemplate("seeker_red"), nullptr);
    EXPECT_EQ(roster->GetSeekerTemplate(""), nullptr);
}

TEST_F(CharacterTest, SpawnCreatesSixHidersThenTheSeekerOfTheProfilesSkins) {
    UserData::current->currentHiderId = "hider_2";
    UserData::current->currentSeekerId = "seeker_red";
    roster->Spawn();

    ASSERT_EQ(roster->hiders->size(), 6u);
    ASSERT_TRUE(roster->seeker);
    EXPECT_EQ(roster->seeker->id, "seeker_red");
    // Holds the objects in the order they are expected to appear among the scene's roots.
    std::vector<engine::SceneObject*> created;
    for (auto& h : *roster->hiders) {
        EXPECT_EQ(h->id, "hider_2");
        EXPECT_EQ(h->transform().position(), Vec3(0.0f));  // the match driver places them
        created.push_back(&h->gameObject());
    }
    created.push_back(&roster->seeker->gameObject());
    std::vector<engine::SceneObject*> found;
    // Searches the whole scene instead of trusting the roster's list, so a surplus character, or a
    // template left in the scene as a root, would make the comparison fail.
    for (auto* root : t.world.activeScene().roots())
        if (root->GetComponent<Character>()) found.push_back(root);
    EXPECT_EQ(found, created);  // creation order: six hiders, then the seeker
}

TEST_F(CharacterTest, SpawnUsesTheStartingSkinsWhenTheProfileSelectedNone) {
    roster->Spawn();
    ASSERT_EQ(roster->hiders->size(), 6u);
    EXPECT_EQ((*roster->hiders)[0]->id, "hider_1");
    EXPECT_EQ(roster->seeker->id, "seeker_rainbow_blue");
}

TEST_F(CharacterTest, SpawnWithAnUnknownSkinWarnsAndTakesTheDefaultSkinOfThatKind) {
    struct Case {
        const char* hider;
        const char* seeker;
        const char* wantHider;
        const char* wantSeeker;
    };
    // The two kinds fall back separately: an unknown hider id gives hider_1 but leaves the valid
    // seeker_red in place, and the other way round.
    for (const Case& c : {Case{"hider_9", "seeker_red", "hider_1", "seeker_red"},
                          Case{"hider_2", "seeker_9", "hider_2", "seeker_rainbow_blue"},
                          Case{"", "", "hider_1", "seeker_rainbow_blue"}}) {
        SCOPED_TRACE(std::string(c.hider) + " / " + c.seeker);
        // A new capture for each case, so a warning from an earlier round cannot satisfy the
        // checks of this one.
        engine::LogCapture log;
        UserData::current->currentHiderId = c.hider;
        UserData::current->currentSeekerId = c.seeker;
        roster->Spawn();
        ASSERT_EQ(roster->hiders->size(), 6u);
        for (auto& h : *roster->hiders) EXPECT_EQ(h->id, c.wantHider);
        ASSERT_TRUE(roster->seeker);
        EXPECT_EQ(roster->seeker->id, c.wantSeeker);
        // A warning is looked for only where a fallback took place, and it must name the rejected
        // id in quotes.
        if (std::string(c.hider) != c.wantHider) {
            EXPECT_TRUE(log.Contains(std::string("\"") + c.hider + "\""));
        }
        if (std::string(c.seeker) != c.wantSeeker) {
            EXPECT_TRUE(log.Contains(std::string("\"") + c.seeker + "\""));
        }
        // Empties the roster so that the next round's count of six covers only its own hiders.
        roster->Clear();
    }
}

TEST_F(CharacterTest, ReplaceHiderKeepsPoseAnimationStateAndFlags) {
    roster->Spawn("hider_1", "seeker_rainbow_blue");
    auto list = roster->hiders;
    // The reference stays usable after the swap, because the old hider is destroyed only at the
    // end of the frame. It must not be used after the next step.
    Hider& old = *(*list)[2];
    old.transform().SetLocalPosition({1, 0, 2});
    old.transform().SetLocalRotation(engine::math::FromHeading(30));
    old.animator->Play("idle", 0);
    old.canBeCaught = false;
    old.canBeRescued = false;
    old.canRescueOthers = false;
    old.SetOnLand(false);  // in water
    old.isPlayer = true;
    // Gives the animator a frame in the played state, so there is a running state to carry over.
    t.Step();

    roster->ReplaceHider(2, roster->GetHiderTemplate("hider_2"));
    Hider& fresh = *(*list)[2];
    EXPECT_EQ(roster->hiders, list);  // the same shared list, changed in place
    EXPECT_NE(&fresh, &old);
    EXPECT_EQ(fresh.id, "hider_2");
    EXPECT_EQ(fresh.transform().localPosition(), Vec3(1, 0, 2));
    // The heading is worked back from a rotation, so it is compared with a small tolerance, while
    // the position must match exactly.
    EXPECT_NEAR(fresh.transform().heading(), 30.0f, 1e-3f);
    EXPECT_FALSE(fresh.canBeCaught);
    EXPECT_FALSE(fresh.canBeRescued);
    EXPECT_FALSE(fresh.canRescueOthers);
    EXPECT_FALSE(fresh.isOnLand);
    // Read before any step: the swap itself must hand the ground flag to the new animator, not
    // leave it to a later probe.
    EXPECT_FALSE(fresh.animator->GetBool("ground"));
    EXPECT_FALSE(fresh.isPlayer);  // not carried over

    // Taken while the old hider still exists. The reference does not keep it alive and turns false
    // once it is destroyed.
    engine::Ref<Hider> oldRef = old;
    t.Step();
    EXPECT_FALSE(oldRef);  // destroyed at the end of the frame
    EXPECT_TRUE(fresh.animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
    EXPECT_FALSE(fresh.animator->GetBool("ground"));
}

TEST_F(CharacterTest, ReplaceSeekerKeepsPoseStateCatchDistanceAndGround) {
    roster->Spawn("hider_1", "seeker_rainbow_blue");
    Seeker& old = *roster->seeker;
    old.transform().SetLocalPosition({-2, 0, 5});
    old.catchDistance = 3.5f;
    old.SetOnLand(false);
    old.animator->Play("Sad", 0);
    t.Step();

    roster->ReplaceSeeker(roster->GetSeekerTemplate("seeker_red"));
    Seeker& fresh = *roster->seeker;
    EXPECT_EQ(fresh.id, "seeker_red");
    EXPECT_EQ(fresh.transform().localPosition(), Vec3(-2, 0, 5));
    // An exact comparison is right here, since the value is carried over and not recomputed.
    EXPECT_EQ(fresh.catchDistance, 3.5f);
    EXPECT_FALSE(fresh.animator->GetBool("ground"));
    t.Step();
    EXPECT_TRUE(fresh.animator->GetCurrentAnimatorStateInfo(0).IsName("Sad"));
}

TEST_F(CharacterTest, ReplaceWithABadIndexOrNoTemplateChangesNothing) {
    roster->Spawn("hider_1", "seeker_rainbow_blue");
    // Copies the list's contents, not the shared handle. A handle would change along with the
    // roster and the comparison below could never fail.
    const auto before = *roster->hiders;
    engine::LogCapture log;
    // With six hiders the valid indexes are 0 to 5, so 6 is the first one past the end.
    roster->ReplaceHider(6, roster->GetHiderTemplate("hider_2"));
    roster->ReplaceHider(-1, roster->GetHiderTemplate("hider_2"));
    roster->ReplaceHider(0, nullptr);
    Seeker* seeker = roster->seeker.get();
    roster->ReplaceSeeker(nullptr);
    EXPECT_EQ(*roster->hiders, before);
    EXPECT_EQ(roster->seeker.get(), seeker);
    // Every refused call logs one message: three from ReplaceHider and one from ReplaceSeeker. The
    // searched text is the start both names share.
    EXPECT_EQ(log.Count("CharacterManager.Replace"), 4);
}

// The spawn hook sees each character the roster makes, once, in creation order and as soon
// as it exists (a skin swap hands over the fresh character, not the old one); a failed swap
// calls nothing.
TEST_F(CharacterTest, TheSpawnHookSeesEveryCharacterTheRosterMakesOnceAsItIsBuilt) {
    std::vector<Character*> seen;
    CharacterManager::SetSpawnHook(t.world, [&](Character& c) { seen.push_back(&c); });
    roster->Spawn("hider_1", "seeker_rainbow_blue");
    std::vector<Character*> spawned;
    for (auto& h : *roster->hiders) spawned.push_back(h.get());
    spawned.push_back(roster->seeker.get());
    // The hook stores bare pointers, so equality proves that it got the very objects the roster
    // holds, each once, with the seeker last.
    EXPECT_EQ(seen, spawned);

    seen.clear();
    roster->ReplaceHider(2, roster->GetHiderTemplate("hider_2"));
    roster->ReplaceSeeker(roster->GetSeekerTemplate("seeker_red"));
    EXPECT_EQ(seen, (std::vector<Character*>{(*roster->hiders)[2].get(), roster->seeker.get()}));

    seen.clear();
    engine::LogCapture log;
    // No hider has index 9, so no character is built. The step after it gives a delayed call the
    // chance to show up.
    roster->ReplaceHider(9, roster->GetHiderTemplate("hider_2"));
    t.Step();
    EXPECT_TRUE(seen.empty());
    // The hook holds a reference to the local `seen`, which ends with this test body, while the
    // world belongs to the fixture and outlives it. Leaving the hook set would let a later call
    // write to a dead vector.
    CharacterManager::SetSpawnHook(t.world, {});
}

TEST_F(CharacterTest, ClearDestroysEveryCharacterAndEmptiesTheSharedList) {
    roster->Spawn("hider_1", "seeker_rainbow_blue");
    auto list = roster->hiders;
    // These references do not own the characters, so they can tell after the step whether each one
    // was really destroyed and not merely dropped from the list.
    std::vector<engine::Ref<Character>> all(list->begin(), list->end());
    all.push_back(roster->seeker);
    roster->Clear();
    EXPECT_TRUE(list->empty());
    // The list is emptied in place and stays the same object, so characters or code holding the
    // handle see the change too.
    EXPECT_EQ(roster->hiders, list);
    t.Step();
    for (auto& c : all) EXPECT_FALSE(c);
    EXPECT_FALSE(roster->seeker);
}

TEST_F(CharacterTest, ASecondRosterRemovesItselfAndTheFirstStaysTheInstance) {
    auto& other = t.world.CreateObject("AnotherRoster").AddComponent<CharacterManager>();
    // Taken before the step, because the second roster's object is gone afterwards and `other` may
    // then no longer be used.
    engine::Ref<engine::SceneObject> otherObject = other.gameObject();
    // The flag is already set when AddComponent returns; only the removal of the object waits for
    // the step.
    EXPECT_TRUE(other.isDuplicateIntance);
    EXPECT_FALSE(roster->isDuplicateIntance);
    EXPECT_EQ(&CharacterManager::Instance(), roster);
    t.Step();
    EXPECT_FALSE(otherObject);
    EXPECT_EQ(&CharacterManager::Instance(), roster);
}

TEST_F(CharacterTest, ATemplateBuildsAWholeCharacterFromItsSkin) {
    SkinDef skin = MakeSkin("hider_3", SkinKind::Hider);
    skin.rescueDistance = 0.45f;
    SkinDef seekerSkin = MakeSkin("seeker_x", SkinKind::Seeker);
    seekerSkin.hearDistance = 6.0f;
    seekerSkin.catchDistance = 2.5f;
    // Instantiated straight from the template without the roster, so everything checked below must
    // come from the template and its skin record.
    Hider& hider = *MakeCharacterTemplate(skin).Instantiate(t.world).GetComponent<Hider>();
    Seeker& seeker = *MakeCharacterTemplate(seekerSkin).Instantiate(t.world).GetComponent<Seeker>();

    EXPECT_EQ(hider.id, "hider_3");
    EXPECT_EQ(hider.rescueDistance, 0.45f);
    EXPECT_EQ(seeker.hearDistance, 6.0f);
    EXPECT_EQ(seeker.catchDistance, 2.5f);
    // The list's type is spelled out because a Hider pointer and a Seeker pointer differ, and the
    // compiler could not deduce a common element type.
    for (Character* c : std::initializer_list<Character*>{&hider, &seeker}) {
        EXPECT_TRUE(c->rigidbody);
        EXPECT_NE(c->gameObject().transform().Find("Visual"), nullptr);
    }
    EXPECT_EQ(hider.animator->controller(), look::CharacterAnimatorController().get());
    // The trigger collider must belong to the character's own rigidbody, so that it moves with the
    // character.
    EXPECT_EQ(hider.mainCollider->attachedRigidbody(), hider.rigidbody.get());
    EXPECT_EQ(hider.gameObject().tag(), "Hider");
    EXPECT_EQ(seeker.gameObject().tag(), "Seeker");
    ASSERT_EQ(hider.skinnedMeshRenderers.size(), 1u);
    ASSERT_EQ(seeker.skinnedMeshRenderer.size(), 1u);
    EXPECT_EQ(seeker.skinnedMeshRenderer[0]->gameObject().name(), "Body");
    EXPECT_FALSE(hider.cageEffect);
    EXPECT_FALSE(hider.movingEffect);
    EXPECT_EQ(hider.state, Hider::State::Idle);
    EXPECT_EQ(seeker.state, Seeker::State::Start);
    // Caught and moving with no effects attached are harmless.
    hider.ToMoveState();
    hider.GetCaught();
    // The hider acts as its own rescuer, which is enough to run the release code without a second
    // character.
    hider.GetReleased(hider);
}

TEST_F(CharacterTest, TheCharacterControllerOffersTheFlagsAndStatesCharactersUse) {
    const auto& controller = *look::CharacterAnimatorController();
    // FindParameter gives an index, negative when the name is unknown, so 0 is a valid result.
    // FindState below is read in the same way.
    for (const char* flag : {"ground", "move", "win", "sad"})
        EXPECT_GE(controller.FindParameter(engine::anim::StringToHash(flag)), 0) << flag;
    // "Idle" and "idle" are two separate states, since the lookup goes by a hash of the exact
    // name. Release leads to the first, while the skin swap test plays the second.
    for (const char* state : {"Idle", "idle", "Caught"})
        EXPECT_GE(controller.FindState(0, engine::anim::StringToHash(state)), 0) << state;
}

TEST_F(CharacterTest, TheContentSkinsBecomeTheRostersTemplatesInShopOrder) {
    SkinLibrary skins;
    ASSERT_TRUE(skins.Load(std::getenv("HIDESEEK_CONTENT"))) << "content/skins must load";
    LoadCharacterTemplates(*roster, skins);
    // The fixture's roster already had templates of its own, so equal counts require that loading
    // replaces them instead of adding to them.
    ASSERT_EQ(roster->hiderTemplates.size(), skins.OfKind(SkinKind::Hider).size());
    ASSERT_EQ(roster->seekerTemplates.size(), skins.OfKind(SkinKind::Seeker).size());
    EXPECT_NE(roster->GetHiderTemplate(SkinLibrary::kDefaultHiderId), nullptr);
    EXPECT_NE(roster->GetSeekerTemplate(SkinLibrary::kDefaultSeekerId), nullptr);
    roster->Spawn(SkinLibrary::kDefaultHiderId, SkinLibrary::kDefaultSeekerId);
    EXPECT_EQ(roster->hiders->size(), 6u);
    // Follows one value the whole way, from the loaded skin record through the template to the
    // spawned seeker.
    EXPECT_EQ(roster->seeker->catchDistance, skins.Find(SkinLibrary::kDefaultSeekerId)->catchDistance);
}

}  // namespace
