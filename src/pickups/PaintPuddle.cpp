/*
 * Tints the puddle at start, then switches a character's footprints by trigger events. Entering
 * stops them; leaving starts them with the colour and durations held at that moment. Both handlers
 * look the controllers up on the character's own object, so the puddle keeps no list of who is
 * inside.
 */
#include "pickups/PaintPuddle.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "pickups/FootStepParticleController.h"
#include "pickups/FootStepParticleControllerSeeker.h"
#include "pickups/PickupContact.h"

void PaintPuddle::UpdateMaterialProperty() {
    auto* r = renderer.get();
    if (!r) return;
    engine::render::MaterialPropertyBlock block;
    // Starting from the present block keeps its other properties in what is written back.
    r->GetPropertyBlock(block);
    block.SetColor("_Color", color);
    r->SetPropertyBlock(block);
}

void PaintPuddle::Start() { UpdateMaterialProperty(); }

void PaintPuddle::OnTriggerEnter(engine::physics::Collider& other) {
    Character* character = CharacterBehind(other);
    if (!character) return;
    engine::SceneObject& o = character->gameObject();
    if (auto* c = o.GetComponent<FootStepParticleController>()) c->StopSpawning();
    if (auto* c = o.GetComponent<FootStepParticleControllerSeeker>()) c->StopSpawning();
}

void PaintPuddle::OnTriggerExit(engine::physics::Collider& other) {
    Character* character = CharacterBehind(other);
    if (!character) return;
    engine::SceneObject& o = character->gameObject();
    if (auto* c = o.GetComponent<FootStepParticleController>()) c->Show(color, stickDuration, fadeDuration);
    if (auto* c = o.GetComponent<FootStepParticleControllerSeeker>()) c->Show(color, stickDuration, fadeDuration);
}
