/*
 * Turns skin definitions into templates that each build a complete character when instantiated.
 * BuildParts assembles what both kinds need: the drawn body, animator, rigidbody and a child
 * object carrying the trigger capsule. BuildHider or BuildSeeker then adds its own component and
 * wires those parts into it, so the parts have to exist first. LoadCharacterTemplates fills the
 * roster's two lists this way, one template per skin. The player's outline material is made
 * separately and is not part of a template.
 */
#include "characters/CharacterTemplates.h"

#include "characters/CharacterManager.h"
#include "characters/CharacterTrigger.h"
#include "characters/Hider.h"
#include "characters/Seeker.h"
#include "core/GameLayers.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "level/SkinDef.h"
#include "look/CharacterBody.h"
#include "look/CharacterControllers.h"
#include "look/CharacterPoses.h"

using namespace engine;
using physics::Layers;

namespace {

// The parts every character has, whatever its kind.
struct Parts {
    anim::Animator* animator;
    physics::Rigidbody* rigidbody;
    physics::CapsuleCollider* trigger;
    SceneObject* visual;
};

// Characters start on the computer-driven layers, AI for the root and AITrigger for the trigger
// child; SetLayerAsPlayer moves them when one becomes the player's. Root and trigger carry the
// same tag, so either object tells the character's kind.
Parts BuildParts(SceneObject& root, const SkinDef& skin, const char* tag) {
    root.SetLayer(Layers::NameToLayer(LayerNames::AI));
    root.SetTag(tag);

    // One definition sizes both the drawn body and the trigger capsule, which keeps the two in
    // step when a skin changes its radius or height.
    look::CharacterBodyDef body = skin.BodyDef();
    // Body parts start visible; the hider's visibility to the player's seeker moves them.
    body.layer = Layers::NameToLayer(LayerNames::Default);
    SceneObject& visual = look::BuildCharacterBody(root, body);

    auto& animator = root.AddComponent<anim::Animator>();
    animator.SetController(look::CharacterAnimatorController());
    look::AddCharacterPose(root);
    auto& rigidbody = root.AddComponent<physics::Rigidbody>();

    SceneObject& triggerObject = root.world().CreateObject("Trigger");
    triggerObject.transform().SetParent(&root.transform(), false);
    triggerObject.SetLayer(Layers::NameToLayer(LayerNames::AITrigger));
    triggerObject.SetTag(tag);
    triggerObject.AddComponent<CharacterTrigger>();
    auto& trigger = triggerObject.AddComponentWith<physics::CapsuleCollider>([&](physics::CapsuleCollider& c) {
        c.isTrigger = true;
        c.radius = body.radius;
        c.height = body.height;
        // Half the height up, so the capsule stands on the character's origin instead of being
        // sunk halfway below it: a height of 1.6 puts the center at 0.8.
        c.center = Vec3(0.0f, body.height * 0.5f, 0.0f);
    });
    return {&animator, &rigidbody, &trigger, &visual};
}

// Gives null when the visual has no child named "Body" or that child has no mesh renderer; both
// callers then leave their renderer list empty.
render::MeshRenderer* BodyRenderer(SceneObject& visual) {
    Transform* body = visual.transform().Find("Body");
    return body ? body->gameObject().GetComponent<render::MeshRenderer>() : nullptr;
}

void BuildHider(SceneObject& root, const SkinDef& skin) {
    Parts parts = BuildParts(root, skin, CharacterTags::Hider);
    root.AddComponentWith<Hider>([&](Hider& h) {
        h.id = skin.id;
        h.rescueDistance = skin.rescueDistance;
        h.animator = parts.animator;
        h.mainCollider = parts.trigger;
        h.rigidbody = parts.rigidbody;
        if (auto* body = BodyRenderer(*parts.visual)) h.skinnedMeshRenderers.push_back(body);
        // Every drawn part of the body ("Body" first): all of it hides from the player's seeker.
        for (auto* r : parts.visual->GetComponentsInChildren<render::MeshRenderer>(true))
            h.seekerInvisibleObjects.push_back(&r->gameObject());
    });
}

void BuildSeeker(SceneObject& root, const SkinDef& skin) {
    Parts parts = BuildParts(root, skin, CharacterTags::Seeker);
    root.AddComponentWith<Seeker>([&](Seeker& s) {
        s.id = skin.id;
        s.hearDistance = skin.hearDistance;
        s.catchDistance = skin.catchDistance;
        s.animator = parts.animator;
        s.mainCollider = parts.trigger;
        s.rigidbody = parts.rigidbody;
        if (auto* body = BodyRenderer(*parts.visual)) s.skinnedMeshRenderer.push_back(body);
    });
}

}  // namespace

Template MakeCharacterTemplate(const SkinDef& skin) {
    // The skin is captured by value, so the template keeps working after the definition it was
    // made from has changed or gone.
    return Template(skin.id, [skin](SceneObject& root) {
        // Any kind other than Seeker is built as a hider.
        if (skin.kind == SkinKind::Seeker) BuildSeeker(root, skin);
        else BuildHider(root, skin);
    });
}

void LoadCharacterTemplates(CharacterManager& manager, const SkinLibrary& skins) {
    // Cleared first so that loading again replaces the skins instead of doubling them. Template
    // pointers obtained earlier from the roster are invalid after this.
    manager.hiderTemplates.clear();
    manager.seekerTemplates.clear();
    for (const SkinDef* s : skins.OfKind(SkinKind::Hider)) manager.hiderTemplates.push_back(MakeCharacterTemplate(*s));
    for (const SkinDef* s : skins.OfKind(SkinKind::Seeker)) manager.seekerTemplates.push_back(MakeCharacterTemplate(*s));
}

std::shared_ptr<render::Material> MakePlayerOutlineMaterial() {
    auto outline = render::Material::Create("Outline", render::colors::Hex(0x1b2340));
    outline->name = "PlayerOutline";
    outline->SetFloat("_Width", 0.035f);
    // One step past the transparent queue, which keeps the outline apart from ordinary transparent
    // materials in the draw order.
    outline->renderQueue = render::kQueueTransparent + 1;
    return outline;
}
