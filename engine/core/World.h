#pragma once
// World: owns the scenes, the clocks, the random generator, the timed sequences and the
// engine systems (physics, navigation, tweens, rendering, ...) and runs the frame loop.
//
// World::Tick(dt) runs one frame in this order:
//   platform events (PlatformEvents systems: window, input, pause and quit)
//   physics steps at the fixed step: components' FixedUpdate, then FixedStep systems
//     (collision sync, trigger enter/exit)
//   Start of components added since the last frame
//   Update
//   timed sequences whose waits are over
//   Tweens systems, Navigation systems, Animation systems
//   LateUpdate
//   Render systems (cameras, then screens)
//   deferred destruction, then EndOfFrame systems
//
// Systems are found or created by type: `auto& physics = world.GetSystem<PhysicsWorld>();`
// A system class has a constructor taking World& and subscribes to the phases it needs.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StateHasher.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/sequence/Sequence.h"

namespace engine {

enum class FramePhase : uint8_t { PlatformEvents, FixedStep, Tweens, Navigation, Animation, Render, EndOfFrame, Count };

class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void RunPhase(FramePhase phase, World& world) = 0;
    // Adds what matters of this system's state to a determinism hash.
    virtual void AppendStateHash(StateHasher& /*hasher*/) const {}
};

struct WorldOptions {
    uint64_t seed = 1;
    // Most physics steps run in one frame; the rest of a long frame is dropped.
    int maxFixedStepsPerFrame = 8;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world made or ticked last (for static-style access such as singletons).
    static World& Current();
    static bool HasCurrent();
    void MakeCurrent();

    // Runs one frame of dt real seconds (see the top of this file).
    void Tick(float dt);
    // Ticks the given number of frames of dt seconds each.
    void RunFrames(int frames, float dt);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Clock& clock() { return *clock_; }
    void SetClock(std::shared_ptr<Clock> clock) { clock_ = std::move(clock); }
    SequenceRunner& sequences() { return sequences_; }
    TemplateLibrary& templates() { return templates_; }

    // Scenes.
    SceneObject& CreateObject(std::string name);
    Scene& activeScene() { return *active_; }
    Scene& CreateScene(std::string name);
    void SetActiveScene(Scene& scene);
    Scene* FindScene(const std::string& name);
    // Destroys every object of the scene at the end of the frame, then the scene itself.
    void UnloadScene(Scene& scene);
    // Moves the object's whole hierarchy to the persistent scene.
    void MarkSurvivesSceneChanges(SceneObject& object);
    Scene& persistentScene();
    std::vector<Scene*> scenes() const;
    size_t objectCount() const;

    // Deferred destruction (end of frame). Harmless on something already being destroyed.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : all_)
            if (auto* t = ComponentCast<T>(c); t && Findable(*c, includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : all_)
            if (auto* t = ComponentCast<T>(c); t && Findable(*c, includeInactive)) out.push_back(t);
        return out;
    }
    SceneObject* FindObjectByName(const std::string& name) const;

    // Systems.
    template <class T>
    T& GetSystem() {
        const size_t slot = SystemSlot<T>();
        if (slot < systemSlots_.size() && systemSlots_[slot]) return static_cast<T&>(*systemSlots_[slot]);
        auto owned = std::make_unique<T>(*this);
        T& s = *owned;
        if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
        systemSlots_[slot] = owned.get();
        systems_.push_back(std::move(owned));
        return s;
    }
    template <class T>
    T* FindSystem() const {
        const size_t slot = SystemSlot<T>();
        return slot < systemSlots_.size() ? static_cast<T*>(systemSlots_[slot]) : nullptr;
    }
    void Subscribe(FramePhase phase, WorldSystem& system);
    void Unsubscribe(WorldSystem& system);

    // Application notifications, delivered to every component.
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationQuit();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // Hash of the simulation state: time, random state, every object's name, active flag and
    // pose, components' and systems' own contributions.
    uint64_t StateHash() const;

private:
    friend class SceneObject;
    friend class Component;
    friend class Scene;

    void Register(Component& c);
    void RunPhase(FramePhase phase);
    void RunFixedSteps();
    void RunStarts();
    void FlushDestroyed();
    void DestroyHierarchyNow(SceneObject& object);
    void DetachFromLists(const std::vector<Component*>& dying);
    void MoveToScene(SceneObject& object, Scene& target);
    static void MarkDestroying(SceneObject& object);
    static bool Live(const Component& c);
    static bool Findable(const Component& c, bool includeInactive);
    // c's hook (Component::kUpdateHook, ...) turned out to be the empty base one: so it is
    // for every component of c's type. Takes the type's other components off that hook's
    // list (also those never called yet, such as inactive ones) and keeps new ones off it.
    void LearnUnusedHook(const Component& c, uint8_t hook);

    WorldOptions options_;
    Time time_;
    Random random_;
    std::shared_ptr<Clock> clock_;
    SequenceRunner sequences_;
    TemplateLibrary templates_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* active_ = nullptr;
    Scene* persistent_ = nullptr;

    std::vector<Component*> all_;
    std::vector<Component*> updaters_, lateUpdaters_, fixedUpdaters_, pendingStart_;
    // Components added but not yet active and enabled: looked at again only after some
    // component became active and enabled (liveChanges_ moved on).
    std::vector<Component*> waitingStart_, startBatch_;
    uint64_t liveChanges_ = 0, waitingCheckedAt_ = 0;
    bool listsDirty_ = false;
    std::unordered_map<const std::type_info*, uint8_t> unusedHooks_;  // by exact type
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    double fixedAccumulator_ = 0.0;

    std::vector<std::unique_ptr<WorldSystem>> systems_;
    // Systems by type: each system type gets a process-wide slot number on first use, so a
    // lookup (done many times per frame) is an index, not a search comparing type names.
    static size_t NextSystemSlot();
    template <class T>
    static size_t SystemSlot() {
        static const size_t slot = NextSystemSlot();
        return slot;
    }
    std::vector<WorldSystem*> systemSlots_;
    std::vector<WorldSystem*> phaseSystems_[static_cast<int>(FramePhase::Count)];
    bool quitRequested_ = false;
    bool tearingDown_ = false;
};

// Shorthands for the object's own world.
inline void Destroy(SceneObject& object) { object.world().Destroy(object); }
inline void Destroy(Component& component) { component.world().Destroy(component); }

}  // namespace engine
