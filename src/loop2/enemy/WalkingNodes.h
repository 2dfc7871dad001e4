#pragma once
// The walking nodes of the enemies: each sets its agent's destination on entry, lets it move and
// plays Walk; each is done when the agent's remaining distance is 0 or less and no path is
// being computed; each stops the agent and plays Idle when disposed. There is no time-out: an
// unreachable goal keeps the node walking (bound it with a TimeNode in the graph).
//
//   PathToNode(position)                 to a fixed world point
//   GoToRandomPointInRadiusNode(radius)  to a random point on the circle of that radius around
//                                        the unit
//   GoToLastSeePlayerPositionNode        to the heard position (LastHearVictim), kept stored;
//                                        with nothing heard it is done at once
//   PathToRandomPositionNode             to the heard position, consuming it, or else to a random
//                                        point of the level's bounds; a fleeing hider (a victim)
//                                        re-targets at random while unit 0 (the seeker) is within
//                                        MinDistanceToEnemy and coming closer
#include <string>

#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "loop2/config/GameConfig.h"
#include "loop2/config/GameModel.h"
#include "loop2/control/EnemyController.h"
#include "loop2/control/Node.h"
#include "loop2/props/LevelView.h"

namespace engine::nav {
class NavAgent;
}

namespace Game::Enemy {

// What the walking nodes share: the agent, the arrival test and the disposal.
class WalkingNode : public Node {
public:
    void Process() override;

protected:
    void OnDispose() override;
    // Takes the agent, walks it to the world point and plays Walk.
    void WalkTo(const engine::Vec3& destination);
    // Done when arrived.
    void TestArrival();

    EnemyController* _enemyController = nullptr;
    engine::Ref<engine::nav::NavAgent> _meshAgent;

    INJECT_FIELDS(WalkingNode, Node, INJECT_PROTECTED(_enemyController))
};

class PathToNode : public WalkingNode {
public:
    PathToNode() = default;
    explicit PathToNode(const engine::Vec3& position) : _position(position) {}
    std::string ToString() const override;
    const engine::Vec3& Position() const { return _position; }
    void SetPosition(const engine::Vec3& position) { _position = position; }

protected:
    void OnEnter() override;

private:
    engine::Vec3 _position{0.0f};
};

class GoToRandomPointInRadiusNode : public WalkingNode {
public:
    GoToRandomPointInRadiusNode() = default;
    explicit GoToRandomPointInRadiusNode(float radius) : _radius(radius) {}
    std::string ToString() const override;

protected:
    void OnEnter() override;

private:
    float _radius = 5.0f;
};

class GoToLastSeePlayerPositionNode : public WalkingNode {
protected:
    void OnEnter() override;
};

class PathToRandomPositionNode : public WalkingNode {
public:
    void Process() override;

protected:
    void OnEnter() override;

private:
    engine::Vec3 RandomPointOfLevel() const;

    Game::Config::GameModel* _model = nullptr;
    engine::Ref<Game::LevelView> _levelView;
    Game::Config::GameConfig* _config = nullptr;
    float _previousDistanceToEnemy = 0.0f;

    INJECT_FIELDS(PathToRandomPositionNode, WalkingNode, INJECT_PRIVATE(_model), INJECT_PRIVATE(_levelView),
                  INJECT_PRIVATE(_config))
};

}  // namespace Game::Enemy
