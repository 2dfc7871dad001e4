#include "boosters/IgnoreWall.h"

#include <vector>

#include "boosters/LayerPairHold.h"
#include "boosters/WallExit.h"
#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "core/GameLayers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace {

using engine::render::Material;
using engine::render::MeshRenderer;

// The character's object layer with "Wall", its trigger collider's object layer with "Door".
void HoldPairs(LayerPairHold& hold, const engine::Component& character, const engine::physics::Collider* mainCollider) {
    using engine::physics::Layers;
    hold.Add(character.gameObject().layer(), Layers::NameToLayer(LayerNames::Wall));
    if (mainCollider) hold.Add(mainCollider->gameObject().layer(), Layers::NameToLayer(LayerNames::Door));
}

// Walls are solid again for the character once no other run holds its pair: step out of one
// it stands in.
void LeaveWalls(engine::Component& character) {
    using engine::physics::Layers;
    if (!engine::physics::Physics::GetIgnoreLayerCollision(character.gameObject().layer(),
                                                           Layers::NameToLayer(LayerNames::Wall)))
        PutOutOfWalls(character);
}

}  // namespace

void IgnoreWall::OnCreate() {
    SingletonComponent::OnCreate();
    if (isDuplicateIntance) return;
    if (!material) {
        material = Material::Create("UnlitTransparent", {0.11f, 0.91f, 0.71f, 0.55f});
        material->name = "IgnoreWall";
    }
}

void IgnoreWall::ApplyToTarget(Hider& hider) {
    StartSequence(MakeHiderInvisibleForSeconds(engine::Ref<Hider>(&hider), duration));
}

void IgnoreWall::ApplyToTarget(Seeker& seeker) {
    StartSequence(MakeHiderInvisibleForSeconds(engine::Ref<Seeker>(&seeker), duration));
}

engine::Sequence IgnoreWall::MakeHiderInvisibleForSeconds(engine::Ref<Hider> hider, float seconds) {
    if (!hider) co_return;
    RunToken run(*this);

    // Every slot of the first body renderer, in slot order.
    engine::Ref<MeshRenderer> body;
    std::vector<std::shared_ptr<Material>> saved;
    if (!hider->skinnedMeshRenderers.empty()) body = hider->skinnedMeshRenderers.front();
    if (auto* r = body.get()) {
        saved = r->sharedMaterials;
        for (auto& slot : r->sharedMaterials) slot = material;
    }
    // Released by Stop or the booster's end as well (the frame of this sequence goes then).
    LayerPairHold pairs;
    HoldPairs(pairs, *hider, hider->mainCollider.get());

    co_await engine::Wait(seconds);

    pairs.Release();
    if (hider) LeaveWalls(*hider);
    if (auto* r = body.get())
        for (size_t i = 0; i < saved.size() && i < r->sharedMaterials.size(); ++i) r->sharedMaterials[i] = saved[i];
}

engine::Sequence IgnoreWall::MakeHiderInvisibleForSeconds(engine::Ref<Seeker> seeker, float seconds) {
    if (!seeker) co_return;
    RunToken run(*this);

    // Slot 0 of every renderer of the list, by index.
    std::vector<engine::Ref<MeshRenderer>> renderers = seeker->skinnedMeshRenderer;
    std::vector<std::shared_ptr<Material>> saved(renderers.size());
    for (size_t i = 0; i < renderers.size(); ++i)
        if (auto* r = renderers[i].get()) saved[i] = r->sharedMaterial();
    for (auto& ref : renderers)
        if (auto* r = ref.get()) r->SetSharedMaterial(material);
    LayerPairHold pairs;
    HoldPairs(pairs, *seeker, seeker->mainCollider.get());

    co_await engine::Wait(seconds);

    pairs.Release();
    if (seeker) LeaveWalls(*seeker);
    for (size_t i = 0; i < renderers.size(); ++i)
        if (auto* r = renderers[i].get()) r->SetSharedMaterial(saved[i]);
}

void IgnoreWall::Stop() { StopAllSequences(); }

void IgnoreWall::OnDestroy() { StopAllSequences(); }
