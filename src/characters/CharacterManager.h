#pragma once
// CharacterManager: the roster. Knows every hider and seeker skin template and owns the
// characters of the current level: it creates them (Spawn), swaps their skins in place
// (ReplaceHider, ReplaceSeeker) and destroys them (Clear). A single-instance component:
// CharacterManager::Instance() finds or creates it; a second instance removes itself.
//
// The list object `hiders` is shared: every character's `hiders` and the drivers hold this
// same list, so it is handed out as a shared pointer and only ever changed in place.
//
//   auto& roster = CharacterManager::Instance();
//   LoadCharacterTemplates(roster, skins);          // CharacterTemplates.h
//   roster.Spawn();                                  // six hiders, then the seeker
//   roster.ReplaceHider(0, roster.GetHiderTemplate("hider_2"));
//   roster.Clear();                                  // destroys them all, empties hiders
//   CharacterManager::SetSpawnHook(world, [](Character& c) { AddCharacterEffects(c); });
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "characters/Character.h"
#include "engine/core/Ref.h"
#include "engine/core/SingletonComponent.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

class CharacterManager : public engine::SingletonComponent<CharacterManager> {
public:
    // All seeker skins; a template's name is its skin id.
    std::vector<engine::Template> seekerTemplates;
    // All hider skins; a template's name is its skin id.
    std::vector<engine::Template> hiderTemplates;
    // The hiders of the current level in spawn order; hider 0 is the player's in Hide mode.
    std::shared_ptr<HiderList> hiders = std::make_shared<HiderList>();
    // The seeker of the current level.
    engine::Ref<Seeker> seeker;

    // Hiders per match.
    static constexpr int kHiderCount = 6;

    // The first template whose id equals `id` exactly, or nullptr.
    const engine::Template* GetSeekerTemplate(std::string_view id) const;
    const engine::Template* GetHiderTemplate(std::string_view id) const;

    // Creates six hiders of the profile's currentHiderId, appended to `hiders`, then the
    // seeker of its currentSeekerId, where their templates place them (the match driver
    // places them). The profile is loaded first if it is not yet.
    void Spawn();
    // The same with explicit skin ids. An id with no template falls back, with a warning, to
    // the default skin of that kind (or the kind's first template).
    void Spawn(std::string_view hiderId, std::string_view seekerId);
    // Swaps hider `index` for a new one from the template, keeping local position, rotation,
    // the layer-0 animation state, canBeCaught / canBeRescued / canRescueOthers and isOnLand
    // ("ground"). The old object is destroyed (end of frame). State, isPlayer, drivers and
    // event handlers are not carried over. A bad index or template is logged; nothing changes.
    void ReplaceHider(int index, const engine::Template* newHiderTemplate);
    // The same for the seeker, carrying catchDistance instead of the hider flags.
    void ReplaceSeeker(const engine::Template* newSeekerTemplate);
    // Destroys every hider of `hiders` and the seeker, then empties `hiders`.
    void Clear();

    // Called with every character the roster of `world` makes (Spawn, ReplaceHider,
    // ReplaceSeeker) as soon as its object is built, before the match driver places it. The
    // pickups install dresses characters with their effects here, so nothing polls the
    // roster. Kept per world, so it may be set before the roster exists; an empty function
    // removes it. Characters made outside the roster are not seen.
    using SpawnHook = std::function<void(Character&)>;
    static void SetSpawnHook(engine::World& world, SpawnHook hook);
};

// Holds a world's roster spawn hook (CharacterManager::SetSpawnHook); runs in no phase.
class RosterSpawnHook : public engine::WorldSystem {
public:
    explicit RosterSpawnHook(engine::World&) {}
    void RunPhase(engine::FramePhase, engine::World&) override {}
    CharacterManager::SpawnHook hook;
};
