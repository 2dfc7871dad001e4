/*
 * Finds skin templates by id, makes characters from them and trades one character for another.
 * Both kinds of spawn and both replacements go through Create, which instantiates the template,
 * checks for the wanted component and runs the world's spawn hook. A replacement is built first,
 * then takes over the old character's pose and flags, and only then is the old one destroyed, so a
 * failed build leaves the roster as it was. The template lists must be filled before Spawn, or it
 * logs errors and creates nobody.
 */
#include "characters/CharacterManager.h"

#include <string>

#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "profile/UserData.h"

using namespace engine;

namespace {

// The result points into the vector, so it is good only until that template list is cleared or
// grows.
const Template* FindById(const std::vector<Template>& templates, std::string_view id) {
    for (const Template& t : templates)
        if (t.name() == id) return &t;
    return nullptr;
}

// Builds a character from the template; nullptr (and no object left behind) when the template
// does not make a T.
template <class T>
T* Create(World& world, const Template& tmpl) {
    SceneObject& object = tmpl.Instantiate(world);
    if (T* character = object.GetComponent<T>()) {
        // The hook runs before the caller has stored the character in the roster and, in a skin
        // swap, before the pose and flags are copied. It therefore sees the values the template
        // gave. A world without the hook system, or with an empty hook, skips this.
        if (auto* spawned = world.FindSystem<RosterSpawnHook>(); spawned && spawned->hook) spawned->hook(*character);
        return character;
    }
    Log::Error("CharacterManager: template \"{}\" has no {} component; fix the skin template", tmpl.name(),
               std::is_same_v<T, Hider> ? "Hider" : "Seeker");
    world.Destroy(object);
    return nullptr;
}

// The pose and animation state carried over by a skin swap.
struct KeptPose {
    Vec3 localPosition;
    Quat localRotation;
    int stateHash = 0;
};

KeptPose ReadPose(Character& c, const Ref<anim::Animator>& animator) {
    KeptPose pose{c.transform().localPosition(), c.transform().localRotation(), 0};
    // Only the state's hash is kept, not how far the animation had played. Without an animator the
    // hash stays 0, which ApplyPose takes as "leave the new character's own state alone".
    if (auto* a = animator.get()) pose.stateHash = a->GetCurrentAnimatorStateInfo(0).fullPathHash;
    return pose;
}

void ApplyPose(Character& c, const Ref<anim::Animator>& animator, const KeptPose& pose) {
    c.transform().SetLocalPosition(pose.localPosition);
    c.transform().SetLocalRotation(pose.localRotation);
    if (auto* a = animator.get(); a && pose.stateHash != 0) a->Play(pose.stateHash, 0);
}

}  // namespace

const Template* CharacterManager::GetSeekerTemplate(std::string_view id) const { return FindById(seekerTemplates, id); }

const Template* CharacterManager::GetHiderTemplate(std::string_view id) const { return FindById(hiderTemplates, id); }

void CharacterManager::Spawn() {
    if (!UserData::current) UserData::Load(false);
    const UserData& profile = *UserData::current;
    // An id the profile does not have becomes the default here; an id that is set but matches no
    // template is dealt with later by TemplateOrDefault.
    Spawn(profile.currentHiderId.value_or(UserData::kDefaultHiderId),
          profile.currentSeekerId.value_or(UserData::kDefaultSeekerId));
}

namespace {

// The template of the stored skin id; a stored id that names no template (a skin removed
// from the content, an edited save) falls back to the default skin, so a level never goes
// without its characters.
const Template* TemplateOrDefault(const std::vector<Template>& templates, std::string_view id,
                                  std::string_view fallback, const char* kind) {
    if (const Template* t = FindById(templates, id)) return t;
    const Template* t = FindById(templates, fallback);
    // Last resort when the default skin is missing too: the first template of the list. Null is
    // returned only for an empty list, and the caller then creates nothing of that kind.
    if (!t && !templates.empty()) t = &templates.front();
    if (t)
        Log::Warn("CharacterManager.Spawn: no {} template \"{}\"; using \"{}\" instead", kind, std::string(id),
                  t->name());
    else
        Log::Error("CharacterManager.Spawn: no {} template \"{}\" and no {} skins at all; add the skins", kind,
                   std::string(id), kind);
    return t;
}

}  // namespace

void CharacterManager::Spawn(std::string_view hiderId, std::string_view seekerId) {
    if (const Template* t = TemplateOrDefault(hiderTemplates, hiderId, UserData::kDefaultHiderId, "hider")) {
        // Each failed Create adds nothing, so the list can end up shorter than kHiderCount. A
        // second Spawn without Clear between them appends six more.
        for (int i = 0; i < kHiderCount; ++i)
            if (Hider* h = Create<Hider>(world(), *t)) hiders->push_back(h);
    }
    if (const Template* t = TemplateOrDefault(seekerTemplates, seekerId, UserData::kDefaultSeekerId, "seeker")) {
        if (Seeker* s = Create<Seeker>(world(), *t)) seeker = s;
    }
}

void CharacterManager::ReplaceHider(int index, const Template* newHiderTemplate) {
    // The range is tested before the slot is read. A slot whose hider was already destroyed reads
    // as empty and counts as no hider.
    if (index < 0 || index >= static_cast<int>(hiders->size()) || !(*hiders)[index]) {
        Log::Error("CharacterManager.ReplaceHider: no hider at index {} (the roster has {}); nothing replaced", index,
                   hiders->size());
        return;
    }
    if (!newHiderTemplate) {
        Log::Error("CharacterManager.ReplaceHider: no template given; look it up with GetHiderTemplate first");
        return;
    }
    Hider& old = *(*hiders)[index];
    const KeptPose pose = ReadPose(old, old.animator);
    Hider* fresh = Create<Hider>(world(), *newHiderTemplate);
    // The old hider is untouched up to here, so returning keeps it in its slot.
    if (!fresh) return;
    ApplyPose(*fresh, fresh->animator, pose);
    fresh->canBeCaught = old.canBeCaught;
    fresh->canBeRescued = old.canBeRescued;
    fresh->canRescueOthers = old.canRescueOthers;
    // Goes through SetOnLand rather than the field so that the new animator's "ground" flag is set
    // along with it.
    fresh->SetOnLand(old.isOnLand);
    // Destroyed after the last read of `old`. The new hider then takes the same slot, so the
    // indices of the others, and the player's place at 0, do not shift.
    world().Destroy(old.gameObject());
    (*hiders)[index] = fresh;
}

void CharacterManager::ReplaceSeeker(const Template* newSeekerTemplate) {
    if (!seeker) {
        Log::Error("CharacterManager.ReplaceSeeker: there is no seeker to replace; Spawn first");
        return;
    }
    if (!newSeekerTemplate) {
        Log::Error("CharacterManager.ReplaceSeeker: no template given; look it up with GetSeekerTemplate first");
        return;
    }
    Seeker& old = *seeker;
    const KeptPose pose = ReadPose(old, old.animator);
    Seeker* fresh = Create<Seeker>(world(), *newSeekerTemplate);
    if (!fresh) return;
    ApplyPose(*fresh, fresh->animator, pose);
    // The catch distance in force on the old seeker wins over the one the new skin brought, so a
    // swap does not change how far it can catch.
    fresh->catchDistance = old.catchDistance;
    fresh->SetOnLand(old.isOnLand);
    world().Destroy(old.gameObject());
    seeker = fresh;
}

void CharacterManager::SetSpawnHook(World& world, SpawnHook hook) {
    world.GetSystem<RosterSpawnHook>().hook = std::move(hook);
}

// Entries whose hider is already gone are skipped. The list is emptied only after the walk, and in
// place, so everyone sharing it sees it empty.
void CharacterManager::Clear() {
    for (auto& h : *hiders)
        if (Hider* hider = h.get()) world().Destroy(hider->gameObject());
    if (Seeker* s = seeker.get()) world().Destroy(s->gameObject());
    hiders->clear();
}
