/*
 * Gives a hider another material and clears its canBeCaught flag for a timed run. The sequence
 * runs on the booster, and everything after its wait is the restore step, which Stop and OnDestroy
 * cut off by ending the sequence there.
 */
#include "boosters/Invisibility.h"

#include "characters/Hider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void Invisibility::OnCreate() {
    SingletonComponent::OnCreate();
    if (isDuplicateIntance) return;
    if (!material) {
        // A pale see-through ghost whose silhouette stays visible, so the player keeps
        // track of their hider while the seeker cannot catch it.
        material = engine::render::Material::Create("LitGhost", {0.7f, 0.85f, 1.0f, 0.25f});
        material->name = "Invisible";
    }
}

void Invisibility::ApplyToTarget(Hider& hider) {
    StartSequence(MakeHiderInvisibleForSeconds(engine::Ref<Hider>(&hider), duration));
}

engine::Sequence Invisibility::MakeHiderInvisibleForSeconds(engine::Ref<Hider> hider, float seconds) {
    // Comes before the token, so a call with an empty ref is never counted as running.
    if (!hider) co_return;
    RunToken run(*this);

    engine::Ref<engine::render::MeshRenderer> body;
    std::shared_ptr<engine::render::Material> saved;
    if (!hider->skinnedMeshRenderers.empty()) body = hider->skinnedMeshRenderers.front();
    if (auto* r = body.get()) {
        saved = r->sharedMaterial();
        r->SetSharedMaterial(material);
    }
    hider->canBeCaught = false;

    co_await engine::Wait(seconds);

    // The hider or its renderer can be destroyed during the wait, so each ref is looked up again
    // and restored separately.
    if (auto* r = body.get()) r->SetSharedMaterial(saved);
    if (Hider* h = hider.get()) h->canBeCaught = true;
}

void Invisibility::Stop() { StopAllSequences(); }

void Invisibility::OnDestroy() { StopAllSequences(); }
