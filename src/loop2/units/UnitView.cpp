/*
 * Applies a unit's role, visibility and control to its parts. Configure stores the parts, then
 * OnCreate reads them to remember the base material and stop the node graph, so that order
 * matters. After that the setters act on layer, view objects, renderers and graph separately, and
 * Die combines them into the dead state. Parts may be missing: the methods test a reference before
 * using it.
 */
#include "loop2/units/UnitView.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "loop2/layers/LayerUtils.h"
#include "loop2/views/CircleRadarView.h"
#include "loop2/views/RadarView.h"

namespace Game {

void UnitView::Configure(const UnitViewParts& parts) {
    _animator = parts.animator;
    _enemyBehaviour = parts.enemyBehaviour;
    _radar = parts.radar;
    _circleRadar = parts.circleRadar;
    _meshRenderer = parts.meshRenderer;
    _bodyParts.assign(parts.bodyParts.begin(), parts.bodyParts.end());
    _capsuleCollider = parts.capsuleCollider;
    _meshAgent = parts.meshAgent;
}

void UnitView::OnCreate() {
    // Taken before an outline is added, since SetOutline rebuilds the material list from it.
    if (_meshRenderer) _baseMaterial = _meshRenderer->sharedMaterial();
    if (_enemyBehaviour) _enemyBehaviour->SetEnabled(false);
}

void UnitView::SetIsVictim(bool value) {
    _isVictim = value;
    gameObject().SetLayer(Utilities::LayerUtils::GetVictimLayer(value));
    // Changing the role also switches the views, so a caller wanting another view state must call
    // SetViewsActive afterwards.
    SetViewsActive(!value);
}

void UnitView::SetViewsActive(bool active) {
    if (_radar) _radar->gameObject().SetActive(active);
    if (_circleRadar) _circleRadar->gameObject().SetActive(active);
}

void UnitView::SetIsVissible(bool value) {
    _isVissible = value;
    if (_meshRenderer) _meshRenderer->SetEnabled(value);
    for (auto& part : _bodyParts)
        if (part) part->SetEnabled(value);
}

void UnitView::SetIsAI(bool value) {
    if (_enemyBehaviour) _enemyBehaviour->SetEnabled(value);
}

// No flag is stored: the answer is the graph player's own enabled state, and false without one.
bool UnitView::IsAI() const { return _enemyBehaviour && _enemyBehaviour->enabled(); }

float UnitView::Radius() const { return _capsuleCollider ? _capsuleCollider->radius : 0.0f; }

void UnitView::Die() {
    AnimationUnitView::Die();
    // A dead unit is always drawn; the visibility flag stays what it was (a rescue restores it).
    if (_meshRenderer) _meshRenderer->SetEnabled(true);
    for (auto& part : _bodyParts)
        if (part) part->SetEnabled(true);
    SetIsAI(false);
    SetIsVictim(false);
    // Must follow SetIsVictim(false), which has just switched the views on; in the other order the
    // dead unit would keep its cone and disc.
    SetViewsActive(false);
    // In the crowd the caged unit's agent would keep every other agent a radius sum (0.6) from
    // its centre, farther than the rescue reach (the capsule radius at the feet): it leaves the
    // crowd until the unit lives again.
    if (_meshAgent) _meshAgent->SetEnabled(false);
}

void UnitView::FireNodeEnter(Enemy::Node& node) { _nodeEntered.Invoke(node); }

void UnitView::RestartNodes() {
    if (!_enemyBehaviour) return;
    _enemyBehaviour->Rebind();
    // With speed 0 the rewound graph does not advance by itself until the speed is raised again.
    _enemyBehaviour->speed = 0.0f;
}

engine::physics::Collider* UnitView::GetSeenVictim() {
    if (_isVictim) return nullptr;
    // Inactive views are not asked. This matters for a dead unit, which is no longer a victim but
    // has both views off, and so gets null. The cone is asked first; the disc answers only when
    // the cone sees nobody or is off.
    if (_radar && _radar->isActiveAndEnabled())
        if (engine::physics::Collider* seen = _radar->GetSeenVictim()) return seen;
    if (_circleRadar && _circleRadar->isActiveAndEnabled()) return _circleRadar->GetSeenVictim();
    return nullptr;
}

void UnitView::SetOutline(const std::vector<std::shared_ptr<engine::render::Material>>& materials) {
    if (!_meshRenderer) return;
    std::vector<std::shared_ptr<engine::render::Material>> list;
    list.reserve(materials.size() + 1);
    // The list is built anew from the base material, so repeated calls do not pile up outlines.
    // Two materials give three entries; an empty vector leaves the base alone and so removes the
    // outline.
    list.push_back(_baseMaterial);
    list.insert(list.end(), materials.begin(), materials.end());
    _meshRenderer->sharedMaterials = std::move(list);
}

// These accessors return null for a part that was not configured, so callers must check, for
// example for a unit built without an agent.
engine::nav::NavAgent* UnitView::MeshAgent() const { return _meshAgent.get(); }
engine::anim::Animator* UnitView::enemyBehaviour() const { return _enemyBehaviour.get(); }
engine::render::MeshRenderer* UnitView::meshRenderer() const { return _meshRenderer.get(); }
RadarView* UnitView::radar() const { return _radar.get(); }
CircleRadarView* UnitView::circleRadar() const { return _circleRadar.get(); }

}  // namespace Game
