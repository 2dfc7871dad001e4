/*
 * Moves units by handing a destination to their navigation agent and polling it until it arrives.
 * Each node's OnEnter picks a goal and passes it to WalkTo, which stores the agent that Process
 * and OnDispose then use. The hider's variant may replace the goal while walking, before the
 * shared arrival test runs. Heard positions are 2D, with their y used as world z.
 */
#include "loop2/enemy/WalkingNodes.h"

#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "loop2/config/GameConfig.h"
#include "loop2/config/GameModel.h"
#include "loop2/control/EnemyController.h"
#include "loop2/props/LevelView.h"
#include "loop2/units/UnitView.h"

namespace Game::Enemy {

// ---------------------------------------------------------------- shared

void WalkingNode::WalkTo(const engine::Vec3& destination) {
    // Without an agent the field stays empty, which TestArrival treats as arrived, so the graph
    // moves on instead of stalling.
    _meshAgent = _enemyController->View().MeshAgent();
    if (_meshAgent) {
        _meshAgent->SetDestination(destination);
        _meshAgent->isStopped = false;
    }
    _enemyController->View().Walk();
}

void WalkingNode::TestArrival() {
    // A remaining distance of 0 counts only when no path is pending; otherwise a node could finish
    // before its route has been computed.
    if (!_meshAgent || (_meshAgent->remainingDistance() <= 0.0f && !_meshAgent->pathPending())) NextNode();
}

void WalkingNode::Process() { TestArrival(); }

void WalkingNode::OnDispose() {
    if (_meshAgent) _meshAgent->isStopped = true;
    _meshAgent.Reset();
    if (_enemyController) _enemyController->View().Idle();
}

// ---------------------------------------------------------------- PathToNode

std::string PathToNode::ToString() const {
    return fmt::format("{} Position: ({:.1f}, {:.1f}, {:.1f})", Node::ToString(), _position.x, _position.y, _position.z);
}

void PathToNode::OnEnter() { WalkTo(_position); }

// ---------------------------------------------------------------- GoToRandomPointInRadiusNode

std::string GoToRandomPointInRadiusNode::ToString() const { return fmt::format("{} Radius: {}", Node::ToString(), _radius); }

void GoToRandomPointInRadiusNode::OnEnter() {
    const engine::Vec3 p = Animator()->transform().position();
    const float alpha = DrawUniform(0.0f, 2.0f * glm::pi<float>(), Animator()->world().random().value());
    // The angle is measured from +z toward +x: 0 gives a point straight along +z, a quarter turn
    // one along +x. The unit's own height is kept.
    WalkTo({p.x + std::sin(alpha) * _radius, p.y, p.z + std::cos(alpha) * _radius});
}

// ---------------------------------------------------------------- GoToLastSeePlayerPositionNode

void GoToLastSeePlayerPositionNode::OnEnter() {
    // With nothing heard there is nowhere to go: (0, 0) is no place but the absence of one.
    if (!_enemyController->HasHeardVictim()) {
        NextNode();
        return;
    }
    const engine::Vec2 heard = _enemyController->LastHearVictim();
    WalkTo({heard.x, 0.0f, heard.y});
}

// ---------------------------------------------------------------- PathToRandomPositionNode

engine::Vec3 PathToRandomPositionNode::RandomPointOfLevel() const {
    engine::Random& random = Animator()->world().random();
    const auto& b = _model->LevelBounds;  // min x, min z, max x, max z
    const float x = DrawUniform(b[0], b[2], random.value());
    const float z = DrawUniform(b[1], b[3], random.value());
    return {x, 0.0f, z};
}

void PathToRandomPositionNode::OnEnter() {
    const engine::Vec2 heard = _enemyController->LastHearVictim();
    engine::Vec3 goal = _enemyController->HasHeardVictim() ? engine::Vec3(heard.x, 0.0f, heard.y) : RandomPointOfLevel();
    // Storing (0, 0) marks the sound as used, so the next entry picks a random point unless
    // something new has been heard. The goal must be chosen before this.
    _enemyController->SetLastHearVictim(engine::Vec2(0.0f));
    WalkTo({goal.x, 0.0f, goal.z});
}

// The previous distance starts at 0, so the first frame cannot trigger a flight; it only records a
// distance to compare with. With a minimum of 5, going from 4.2 to 4.0 picks a new random goal,
// while going from 4.0 to 4.1 keeps the current one.
void PathToRandomPositionNode::Process() {
    UnitView& self = _enemyController->View();
    const UnitView* seeker = _levelView && !_levelView->Units.empty() ? _levelView->Units[0].get() : nullptr;
    if (seeker) {
        const float d = glm::distance(self.Position(), seeker->Position());
        const float minDistance = _config->GetValue(Game::Config::GameParam::MinDistanceToEnemy);
        if (self.IsVictim() && d < minDistance && d < _previousDistanceToEnemy && _meshAgent)
            _meshAgent->SetDestination(RandomPointOfLevel());  // the seeker is close and closing in: flee
        _previousDistanceToEnemy = d;
    }
    TestArrival();
}

}  // namespace Game::Enemy
