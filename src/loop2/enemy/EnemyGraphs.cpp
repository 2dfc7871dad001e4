/*
 * Builds the animator controllers that sequence enemy behaviour nodes. RingGraph turns a list of
 * steps into one layer of states chained in list order, and the two functions below feed it their
 * steps. Each keeps its result, so the graph is built once and shared by later callers.
 */
#include "loop2/enemy/EnemyGraphs.h"

#include <string>
#include <vector>

#include "loop2/enemy/RotateByNode.h"
#include "loop2/enemy/TimeNode.h"
#include "loop2/enemy/WalkingNodes.h"

namespace Game::Enemy {

std::shared_ptr<const engine::anim::AnimatorController> RingGraph(const char* name, std::initializer_list<GraphStep> steps,
                                                                  bool loop) {
    engine::anim::AnimatorControllerDef def;
    def.name = name;
    engine::anim::LayerDef layer;
    std::vector<GraphStep> list(steps);
    for (size_t i = 0; i < list.size(); ++i) {
        engine::anim::StateDef state;
        state.name = list[i].name;
        state.length = 1.0f;
        // A step without a node still becomes a state, just one with no behaviour.
        if (list[i].node) state.behaviours.push_back(list[i].node);
        const bool last = i + 1 == list.size();
        if (!last || loop) {
            engine::anim::TransitionDef next;
            // With three steps the targets are 1, 2 and, when looping, 0; without loop the last
            // state gets no transition and the chain ends there. A single looping step leads back
            // to itself.
            next.destination = list[last ? 0 : i + 1].name;
            next.hasExitTime = true;
            next.exitTime = 1.0f;
            next.duration = 0.0f;
            state.transitions.push_back(next);
        }
        layer.states.push_back(std::move(state));
    }
    def.layers.push_back(std::move(layer));
    return engine::anim::AnimatorController::Create(def);
}

std::shared_ptr<const engine::anim::AnimatorController> SeekerBehaviourController() {
    // Built on the first call only, so changing these steps affects every user of the controller.
    static const auto controller = RingGraph("SeekerBehaviour", {
                                                                    {"Search", MakeNode<PathToRandomPositionNode>()},
                                                                    {"Look", MakeNode<RotateByNode>(120.0f)},
                                                                    {"Wait", MakeNode<TimeNode>(0.4f)},
                                                                });
    return controller;
}

std::shared_ptr<const engine::anim::AnimatorController> HiderBehaviourController() {
    // Loops between just two states, so after Hide the next state is Run again.
    static const auto controller = RingGraph("HiderBehaviour", {
                                                                   {"Run", MakeNode<PathToRandomPositionNode>()},
                                                                   {"Hide", MakeNode<TimeNode>(2.0f)},
                                                               });
    return controller;
}

}  // namespace Game::Enemy
