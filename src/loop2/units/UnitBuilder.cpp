/*
 * Assembles a unit by adding its components one after another and collecting pointers to them in a
 * UnitViewParts. The UnitView comes last, because it takes the finished set before it is created.
 * Optional pieces of the definition leave a null pointer or an empty graph behind.
 */
#include "loop2/units/UnitBuilder.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "loop2/units/UnitView.h"
#include "loop2/views/CircleRadarView.h"
#include "loop2/views/RadarView.h"
#include "look/CharacterBody.h"
#include "look/CharacterControllers.h"
#include "look/CharacterPoses.h"

namespace Game {

namespace {

// Makes a child object with a mesh filter and a transparent unlit renderer for a view component to
// be added to. Its position is local to the unit, so the view follows the unit's movement and yaw.
engine::SceneObject& ViewObject(engine::World& world, engine::SceneObject& unit, const char* name, float height,
                                const engine::render::Color& color) {
    auto& object = world.CreateObject(name);
    object.transform().SetParent(&unit.transform(), false);
    object.transform().SetLocalPosition({0.0f, height, 0.0f});
    object.AddComponent<engine::render::MeshFilter>();
    auto& renderer = object.AddComponent<engine::render::MeshRenderer>();
    renderer.sharedMaterials = {engine::render::Material::Create("UnlitTransparent", color)};
    return object;
}

}  // namespace

UnitView& BuildUnit(engine::World& world, const UnitDef& def) {
    auto& unit = world.CreateObject(def.name);
    // The definition's second coordinate is world z: {3, 2} places the unit at (3, 0, 2).
    unit.transform().SetPosition({def.position.x, 0.0f, def.position.y});
    unit.transform().SetLocalEulerAngles({0.0f, def.yaw, 0.0f});

    auto& capsule = unit.AddComponentWith<engine::physics::CapsuleCollider>([&](engine::physics::CapsuleCollider& c) {
        c.radius = def.radius;
        c.height = def.height;
        // The unit's origin is at its feet, so the centre is raised by half the height: 1.2 gives
        // 0.6.
        c.center = {0.0f, def.height * 0.5f, 0.0f};
    });
    // The body animator first: the procedural pose follows the first animator of the object.
    auto& body = unit.AddComponent<engine::anim::Animator>();
    body.SetController(look::UnitAnimatorController());
    // Added even without a behaviour, so enemyBehaviour is set for each built unit; it must stay
    // the second animator.
    auto& graph = unit.AddComponent<engine::anim::Animator>();
    if (def.behaviour) graph.SetController(def.behaviour);
    engine::nav::NavAgent* agent = nullptr;
    // The agent shares the capsule's radius. Without an agent the pointer stays null, which
    // UnitView::Die checks for.
    if (def.navAgent) agent = &unit.AddComponent<engine::nav::NavAgent>(engine::nav::NavAgentDef{.radius = def.radius});

    look::CharacterBodyDef bodyDef = def.seekerLook ? look::CharacterBodyDef::Seeker(def.color) : look::CharacterBodyDef{};
    // Sets the colour for the default body too, which was made without it.
    bodyDef.bodyColor = def.color;
    engine::SceneObject& visual = look::BuildCharacterBody(unit, bodyDef);
    look::AddCharacterPose(unit);

    UnitViewParts parts;
    parts.animator = &body;
    parts.enemyBehaviour = &graph;
    parts.capsuleCollider = &capsule;
    parts.meshAgent = agent;
    // Everything else of the body (eyes, pupils, the shadow disc) is drawn and hidden with it: an
    // invisible hider must not give itself away by its shadow.
    for (engine::render::MeshRenderer* r : visual.GetComponentsInChildren<engine::render::MeshRenderer>(true)) {
        // The renderer named "Body" is the one that supplies the base material and receives the
        // outline; the others are only switched on and off with it.
        if (r->gameObject().name() == "Body")
            parts.meshRenderer = r;
        else
            parts.bodyParts.push_back(r);
    }

    // The cone and disc are created after the renderer search, so they are not among bodyParts:
    // hiding the body leaves them alone, and SetViewsActive switches their objects instead.
    auto& cone = ViewObject(world, unit, "Radar", def.viewHeight, {1.0f, 0.95f, 0.4f, 0.35f});
    parts.radar = &cone.AddComponentWith<RadarView>([&](RadarView& r) { r._size = def.coneSize; });
    auto& disc = ViewObject(world, unit, "CircleRadar", def.viewHeight, {1.0f, 0.95f, 0.4f, 0.2f});
    parts.circleRadar = &disc.AddComponentWith<CircleRadarView>([&](CircleRadarView& c) {
        c._radius = def.discRadius;
        c._segments = def.discSegments;
    });

    // Configure runs in the initialiser because OnCreate already reads the body renderer and the
    // node graph.
    return unit.AddComponentWith<UnitView>([&](UnitView& v) { v.Configure(parts); });
}

}  // namespace Game
