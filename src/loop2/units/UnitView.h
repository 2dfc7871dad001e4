#pragma once
// Game::UnitView: a character of the second loop placed in a level scene. It becomes the
// player or an enemy when the GameManager gives it a controller; until then it is a plain view
// with its node graph off.
//
//   IsVictim   true: a hider (layer "Victim", view cones off); false: a seeker (layer "Default",
//              view cones on). Only the unit's own object changes layer.
//   IsVissible the body renderer (and the listed body parts) drawn or not.
//   IsAI       the node graph player (an Animator whose states carry enemy behaviour nodes)
//              enabled or not.
//   Die()      plays "Died", shows the body (the visibility flag is kept), turns the node graph
//              off and makes the unit a non-victim on "Default" with its view cones off. Its
//              navigation agent is disabled (it leaves the crowd) so that the caged unit pushes
//              nobody away and rescuers can stand on it; a controller's Live enables it again.
//   GetSeenVictim()  none for a victim; otherwise the cone's answer, else the disc's.
//   NodeEntered      raised by a behaviour node of the graph when the graph enters it.
//
// The parts are scene data, given with Configure before the component is created:
//   unit.AddComponentWith<Game::UnitView>([&](Game::UnitView& v) { v.Configure(parts); });
// BuildUnit (UnitBuilder.h) assembles a complete unit.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "loop2/core/OneListener.h"
#include "loop2/units/AnimationUnitView.h"

namespace engine::anim {
class Animator;
}
namespace engine::nav {
class NavAgent;
}
namespace engine::physics {
class CapsuleCollider;
class Collider;
}  // namespace engine::physics
namespace engine::render {
class Material;
class MeshRenderer;
}  // namespace engine::render

namespace Game {

namespace Enemy {
class Node;
}
class RadarView;
class CircleRadarView;

struct UnitViewParts {
    engine::anim::Animator* animator = nullptr;        // body animations
    engine::anim::Animator* enemyBehaviour = nullptr;  // node graph player (on the unit's object)
    RadarView* radar = nullptr;
    CircleRadarView* circleRadar = nullptr;
    engine::render::MeshRenderer* meshRenderer = nullptr;  // the body; its first material is the base
    std::vector<engine::render::MeshRenderer*> bodyParts;  // drawn and hidden with the body (eyes, shadow)
    engine::physics::CapsuleCollider* capsuleCollider = nullptr;
    engine::nav::NavAgent* meshAgent = nullptr;
};

class UnitView : public AnimationUnitView {
    Game::Core::OneListener<Enemy::Node&> _nodeEntered;

public:
    Game::Core::Event<Enemy::Node&> NodeEntered{_nodeEntered};

    // Call before the component is created (in AddComponentWith's init).
    void Configure(const UnitViewParts& parts);
    void OnCreate() override;

    bool IsVictim() const { return _isVictim; }
    void SetIsVictim(bool value);
    bool IsVissible() const { return _isVissible; }
    void SetIsVissible(bool value);
    void SetIsAI(bool value);
    bool IsAI() const;
    // The capsule's radius (0 without a capsule).
    float Radius() const;

    void Die() override;
    void FireNodeEnter(Enemy::Node& node);
    // The node graph back to its initial state with playback speed 0.
    void RestartNodes();
    engine::physics::Collider* GetSeenVictim();
    // Body materials become the base material followed by these.
    void SetOutline(const std::vector<std::shared_ptr<engine::render::Material>>& materials);
    // Shows or hides both view cones (a level scene hides the hiders' until they may see).
    void SetViewsActive(bool active);

    engine::nav::NavAgent* MeshAgent() const;
    engine::anim::Animator* enemyBehaviour() const;
    engine::render::MeshRenderer* meshRenderer() const;
    RadarView* radar() const;
    CircleRadarView* circleRadar() const;

private:
    engine::Ref<RadarView> _radar;
    engine::Ref<CircleRadarView> _circleRadar;
    engine::Ref<engine::anim::Animator> _enemyBehaviour;
    engine::Ref<engine::render::MeshRenderer> _meshRenderer;
    std::vector<engine::Ref<engine::render::MeshRenderer>> _bodyParts;
    engine::Ref<engine::physics::CapsuleCollider> _capsuleCollider;
    engine::Ref<engine::nav::NavAgent> _meshAgent;
    std::shared_ptr<engine::render::Material> _baseMaterial;
    bool _isVictim = false;
    bool _isVissible = true;
};

}  // namespace Game
