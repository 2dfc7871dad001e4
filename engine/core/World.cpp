/*
 * Holds scenes, objects and systems, and drives components through one frame at a time in Tick. A
 * component enters through Register, waits in pendingStart_ until RunStarts starts it, and is then
 * called from the update lists while it is Live. Destroy only marks and queues; FlushDestroyed,
 * near the end of the frame, runs the hooks and frees the memory. The lists hold raw pointers, so
 * DetachFromLists must run before a component is freed. Hooks may add components while a list is
 * walked, which is why the loops go by index.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace engine {

namespace {
World* currentWorld = nullptr;
}

World::World(WorldOptions options)
    : options_(options), random_(options.seed), clock_(std::make_shared<SystemClock>()), sequences_(time_) {
    scenes_.push_back(std::make_unique<Scene>("Main", *this));
    active_ = scenes_.back().get();
    currentWorld = this;
}

World::~World() {
    // Objects first (their OnDestroy may still use systems), then systems in reverse order.
    for (auto& scene : scenes_)
        for (SceneObject* root : scene->roots()) DestroyHierarchyNow(*root);
    tearingDown_ = true;
    all_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    fixedUpdaters_.clear();
    pendingStart_.clear();
    waitingStart_.clear();
    scenes_.clear();
    while (!systems_.empty()) systems_.pop_back();
    if (currentWorld == this) currentWorld = nullptr;
}

// One counter for the whole process, so a number is handed out once even across worlds and
// threads.
size_t World::NextSystemSlot() {
    static std::atomic<size_t> next{0};
    return next++;
}

World& World::Current() {
    assert(currentWorld && "no World exists");
    return *currentWorld;
}
bool World::HasCurrent() { return currentWorld != nullptr; }
void World::MakeCurrent() { currentWorld = this; }

// ---------------------------------------------------------------- scenes and objects

SceneObject& World::CreateObject(std::string name) { return active_->CreateObject(std::move(name)); }

Scene& World::CreateScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), *this));
    return *scenes_.back();
}

void World::SetActiveScene(Scene& scene) { active_ = &scene; }

Scene* World::FindScene(const std::string& name) {
    for (auto& s : scenes_)
        if (s->name() == name && !s->unloading_) return s.get();
    return nullptr;
}

// Only marks and queues. The scene itself goes in FlushDestroyed once its objects are gone, and
// until then FindScene passes over it, so its name can be used again at once. The persistent scene
// is never unloaded.
void World::UnloadScene(Scene& scene) {
    if (&scene == persistent_) return;
    scene.unloading_ = true;
    for (SceneObject* root : scene.roots()) Destroy(*root);
    if (active_ == &scene) {
        active_ = nullptr;
        // CreateObject writes into active_, so it must not point at a scene about to go: take the
        // first ordinary scene that stays, or make a new one.
        for (auto& s : scenes_)
            if (!s->unloading_ && s.get() != persistent_) { active_ = s.get(); break; }
        if (!active_) active_ = &CreateScene("Main");
    }
}

Scene& World::persistentScene() {
    if (!persistent_) persistent_ = &CreateScene("DontDestroyOnLoad");
    return *persistent_;
}

std::vector<Scene*> World::scenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

size_t World::objectCount() const {
    size_t n = 0;
    for (auto& s : scenes_) n += s->objectCount();
    return n;
}

void World::MarkSurvivesSceneChanges(SceneObject& object) {
    SceneObject& root = object.transform().root().gameObject();
    MoveToScene(root, persistentScene());
}

void World::MoveToScene(SceneObject& object, Scene& target) {
    Scene& from = *object.scene_;
    if (&from == &target) return;
    auto it = std::find_if(from.objects_.begin(), from.objects_.end(),
                           [&](auto& o) { return o.get() == &object; });
    if (it != from.objects_.end()) {
        target.objects_.push_back(std::move(*it));
        from.objects_.erase(it);
    }
    object.scene_ = &target;
    for (Transform* c : object.transform().children()) MoveToScene(c->gameObject(), target);
}

SceneObject* World::FindObjectByName(const std::string& name) const {
    for (auto& s : scenes_)
        for (auto& o : s->objects_)
            if (o->name() == name && o->activeInHierarchy() && !o->destroying_) return o.get();
    return nullptr;
}

// ---------------------------------------------------------------- components

void World::Register(Component& c) {
    all_.push_back(&c);
    uint8_t unused = 0;
    // Within a constructor typeid names only the class being built, so Register has to be called
    // on a finished component. Hooks already found unused for its type are left out from the
    // start.
    if (auto it = unusedHooks_.find(&typeid(c)); it != unusedHooks_.end()) unused = it->second;
    if (!(unused & Component::kUpdateHook)) updaters_.push_back(&c);
    if (!(unused & Component::kLateUpdateHook)) lateUpdaters_.push_back(&c);
    if (!(unused & Component::kFixedUpdateHook)) fixedUpdaters_.push_back(&c);
    pendingStart_.push_back(&c);
}

// One instance reporting a hook unused removes it for its whole exact type, so the flag must not
// depend on the instance. Later instances are left out in Register.
void World::LearnUnusedHook(const Component& c, uint8_t hook) {
    uint8_t& known = unusedHooks_[&typeid(c)];
    if (known & hook) return;
    known |= hook;
    std::vector<Component*>& list = hook == Component::kUpdateHook       ? updaters_
                                    : hook == Component::kLateUpdateHook ? lateUpdaters_
                                                                         : fixedUpdaters_;
    const std::type_info& type = typeid(c);
    // Cleared, not erased: the caller is walking this list by index, and a shift would make it
    // skip components. FlushDestroyed closes the gaps.
    for (Component*& e : list)
        if (e && &typeid(*e) == &type) e = nullptr;
    listsDirty_ = true;
}

bool World::Live(const Component& c) {
    return c.enabled_ && !c.destroying_ && c.owner_->activeInHierarchy_;
}

bool World::Findable(const Component& c, bool includeInactive) {
    if (c.destroying_) return false;
    return includeInactive || (c.enabled_ && c.owner_->activeInHierarchy_);
}

// ---------------------------------------------------------------- destruction

void World::MarkDestroying(SceneObject& object) {
    // Marks the whole subtree at once, so Live and Findable turn it away before its destruction
    // hooks run.
    object.destroying_ = true;
    for (auto& c : object.components_) c->destroying_ = true;
    for (Transform* child : object.transform().children()) MarkDestroying(child->gameObject());
}

void World::Destroy(SceneObject& object) {
    if (object.destroying_) return;
    MarkDestroying(object);
    destroyQueue_.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.destroying_) return;
    component.destroying_ = true;
    destroyComponentQueue_.emplace_back(&component);
}

void World::DetachFromLists(const std::vector<Component*>& dying) {
    if (dying.empty()) return;
    // A sorted copy keeps the membership test cheap when many go at once.
    std::vector<Component*> sorted(dying);
    std::sort(sorted.begin(), sorted.end());
    auto isDying = [&](Component* c) { return c && std::binary_search(sorted.begin(), sorted.end(), c); };
    for (auto* list : {&all_, &updaters_, &lateUpdaters_, &fixedUpdaters_, &pendingStart_, &waitingStart_})
        list->erase(std::remove_if(list->begin(), list->end(), isDying), list->end());
}

void World::DestroyHierarchyNow(SceneObject& object) {
    // Hooks first, deepest children first, then the objects themselves.
    std::vector<SceneObject*> order;
    // Parents enter order before their children, and the loops below walk it backwards. For A with
    // children B and C, and D under B, order is A, C, B, D, so hooks run D, B, C, A.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
    }
    MarkDestroying(object);
    std::vector<Component*> dying;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SceneObject* o = *it;
        // The size is read again each time because a hook may add a component, which can also move
        // the array; the component itself stays put.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            c.destroying_ = true;
            if (c.enabledCalled_) {
                c.enabledCalled_ = false;
                c.OnDisable();
            }
            sequences_.StopAll(&c);
            if (c.created_) c.OnDestroy();
            dying.push_back(&c);
        }
    }
    DetachFromLists(dying);
    object.transform().SetParent(nullptr, false);
    // Take the objects out of their scenes in one pass per scene (a scene may hold thousands),
    // each into its place in the hierarchy order, then free them deepest first.
    std::vector<std::pair<SceneObject*, size_t>> index;
    std::vector<Scene*> scenes;
    for (size_t i = 0; i < order.size(); ++i) {
        index.push_back({order[i], i});
        if (std::find(scenes.begin(), scenes.end(), order[i]->scene_) == scenes.end()) scenes.push_back(order[i]->scene_);
    }
    // Sorted by address, so the pass below can look up each scene object by binary search. The
    // second member is the place in order; searching with 0 there lands on the pair with that
    // address, as no place is smaller.
    std::sort(index.begin(), index.end());
    std::vector<std::unique_ptr<SceneObject>> taken(order.size());
    for (Scene* s : scenes) {
        // Survivors close up in their old order, which StateHash and FindObjectByName depend on.
        auto keep = s->objects_.begin();
        for (auto& p : s->objects_) {
            auto at = std::lower_bound(index.begin(), index.end(), std::pair<SceneObject*, size_t>{p.get(), 0});
            if (at != index.end() && at->first == p.get()) taken[at->second] = std::move(p);
            else *keep++ = std::move(p);
        }
        s->objects_.erase(keep, s->objects_.end());
    }
    // Children go before their parents, so the parent whose list is edited here still exists.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        std::unique_ptr<SceneObject> owned = std::move(*it);
        if (!owned) continue;
        if (owned->transform().parent()) {
            // Unlink from the parent without notifying (the parent is going too).
            auto& sib = owned->transform().parent()->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), &owned->transform()), sib.end());
            owned->transform().parent_ = nullptr;
        }
        owned.reset();
    }
}

void World::FlushDestroyed() {
    // Hooks run here may destroy more; keep going until nothing is queued (bounded).
    for (int round = 0; round < 16 && (!destroyQueue_.empty() || !destroyComponentQueue_.empty()); ++round) {
        // Work on a moved-out batch, since hooks may queue more while it is walked; those wait for
        // the next round. What is left after 16 rounds stays queued for the next flush.
        auto components = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        std::vector<Component*> dying;
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            sequences_.StopAll(c);
            if (c->created_) c->OnDestroy();
            dying.push_back(c);
        }
        DetachFromLists(dying);
        // Freed only after the hooks of the entire batch, so they can still reach each other.
        // Queued objects follow later in the round, so owner_ is still there.
        for (Component* c : dying) {
            auto& list = c->owner_->components_;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }

        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : objects)
            if (SceneObject* o = ref.get()) DestroyHierarchyNow(*o);
    }
    if (listsDirty_) {
        for (auto* list : {&updaters_, &lateUpdaters_, &fixedUpdaters_})
            list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
        listsDirty_ = false;
    }
    // Scenes that were unloaded and are now empty go away.
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(),
                                 [](auto& s) { return s->unloading_ && s->objects_.empty(); }),
                  scenes_.end());
}

// ---------------------------------------------------------------- frame loop

void World::Subscribe(FramePhase phase, WorldSystem& system) {
    // Systems of a phase run in the order they subscribed; a repeated subscription changes
    // nothing.
    auto& list = phaseSystems_[static_cast<int>(phase)];
    if (std::find(list.begin(), list.end(), &system) == list.end()) list.push_back(&system);
}

void World::Unsubscribe(WorldSystem& system) {
    for (auto& list : phaseSystems_) list.erase(std::remove(list.begin(), list.end(), &system), list.end());
}

void World::RunPhase(FramePhase phase) {
    auto& list = phaseSystems_[static_cast<int>(phase)];
    for (size_t i = 0; i < list.size(); ++i) list[i]->RunPhase(phase, *this);
}

void World::RunFixedSteps() {
    // Carries unspent game time over: with steps of 0.02 s, a 0.05 s frame runs two and keeps 0.01
    // s, and the next such frame has 0.06 s and runs three, if the cap allows.
    fixedAccumulator_ += time_.deltaTime;
    float frameDelta = time_.deltaTime;
    int steps = 0;
    const double step = time_.fixedDeltaTime;
    while (fixedAccumulator_ + 1e-9 >= step && steps < options_.maxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        time_.fixedTime += step;
        time_.inFixedStep = true;
        // Hooks see the step length as deltaTime; the frame's value is back before the FixedStep
        // systems run.
        time_.deltaTime = time_.fixedDeltaTime;
        // The count is taken first, so a component added by a hook waits for the next pass. Since
        // Tick runs these steps before RunStarts, a component's first FixedUpdate comes in the
        // frame after its Start at the earliest.
        for (size_t i = 0, n = fixedUpdaters_.size(); i < n; ++i) {
            Component* c = fixedUpdaters_[i];
            if (!c || !c->started_ || !Live(*c)) continue;
            c->FixedUpdate();
            if (c->hooksUnused_ & Component::kFixedUpdateHook) {
                fixedUpdaters_[i] = nullptr;
                LearnUnusedHook(*c, Component::kFixedUpdateHook);
            }
        }
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
        RunPhase(FramePhase::FixedStep);
        ++time_.fixedStepCount;
    }
    // Still behind at the cap: drop the backlog, or slow frames would pile up ever more steps.
    // With a cap of 5 and steps of 0.02 s, a 0.3 s frame simulates 0.1 s and forgets 0.2 s.
    if (steps == options_.maxFixedStepsPerFrame && fixedAccumulator_ >= step) fixedAccumulator_ = 0.0;
}

void World::RunStarts() {
    // The waiting ones go first, as they were added first; while no component became active
    // and enabled since they were last looked at, none of them can start.
    const bool recheck = liveChanges_ != waitingCheckedAt_ && !waitingStart_.empty();
    if (pendingStart_.empty() && !recheck) return;
    // Noted before the Starts run, so a component activated by one of them triggers a recheck next
    // frame.
    waitingCheckedAt_ = liveChanges_;
    std::vector<Component*>& batch = startBatch_;
    batch.clear();
    if (recheck) batch.swap(waitingStart_);
    batch.insert(batch.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_.clear();
    std::vector<Component*> still;
    still.swap(waitingStart_);  // the kept waiting ones when not rechecked
    for (Component* c : batch) {
        if (c->destroying_) continue;
        if (!Live(*c) || !c->created_) {
            still.push_back(c);  // starts once it is active and enabled
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    // Components added during these Starts are already in pendingStart_ for next frame.
    waitingStart_.swap(still);
    batch.clear();
}

void World::Tick(float dt) {
    currentWorld = this;
    time_.inFrame = true;
    if (dt < 0.0f) dt = 0.0f;
    // A frame of 0.5 s with the limit at 1/3 and timeScale 0.5 advances unscaled time by 0.333 s
    // and game time by 0.167 s. A negative timeScale counts as 0.
    float unscaled = std::min(dt, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = unscaled;
    time_.unscaledTime += unscaled;
    time_.deltaTime = unscaled * std::max(0.0f, time_.timeScale);
    time_.time += time_.deltaTime;

    RunPhase(FramePhase::PlatformEvents);
    RunFixedSteps();
    RunStarts();

    // Runs after RunStarts, so a live component can get its first Update in the frame of its
    // Start. One added here is not started yet and waits.
    for (size_t i = 0, n = updaters_.size(); i < n; ++i) {
        Component* c = updaters_[i];
        if (!c || !c->started_ || !Live(*c)) continue;
        c->Update();
        if (c->hooksUnused_ & Component::kUpdateHook) {
            updaters_[i] = nullptr;
            LearnUnusedHook(*c, Component::kUpdateHook);
        }
    }
    sequences_.Tick();
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Navigation);
    RunPhase(FramePhase::Animation);
    // LateUpdate comes after sequences, tweens, navigation and animation, so it sees where they
    // left things this frame.
    for (size_t i = 0, n = lateUpdaters_.size(); i < n; ++i) {
        Component* c = lateUpdaters_[i];
        if (!c || !c->started_ || !Live(*c)) continue;
        c->LateUpdate();
        if (c->hooksUnused_ & Component::kLateUpdateHook) {
            lateUpdaters_[i] = nullptr;
            LearnUnusedHook(*c, Component::kLateUpdateHook);
        }
    }
    RunPhase(FramePhase::Render);
    // After Render, so an object passed to Destroy in an update stays in memory until here;
    // EndOfFrame systems run after it is gone.
    FlushDestroyed();
    RunPhase(FramePhase::EndOfFrame);
    ++time_.frameCount;
    time_.inFrame = false;
}

void World::RunFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Tick(dt);
}

// ---------------------------------------------------------------- notifications

void World::NotifyApplicationPause(bool paused) {
    // Only live components hear of a pause, while quitting below also reaches inactive and
    // disabled ones.
    for (size_t i = 0; i < all_.size(); ++i)
        if (Live(*all_[i])) all_[i]->OnApplicationPause(paused);
}

void World::NotifyApplicationQuit() {
    for (size_t i = 0; i < all_.size(); ++i)
        if (!all_[i]->destroying_) all_[i]->OnApplicationQuit();
    quitRequested_ = true;
}

uint64_t World::StateHash() const {
    // The hash depends on order: scenes, objects, components and systems are folded in as stored,
    // so two worlds with equal contents built in a different order can give different values.
    StateHasher h;
    h.Add(time_.time);
    h.Add(static_cast<uint64_t>(time_.frameCount));
    h.Add(random_.StateHash());
    for (auto& s : scenes_)
        for (auto& o : s->objects_) {
            h.Add(std::string_view(o->name()));
            h.Add(o->activeInHierarchy());
            h.Add(o->transform().position());
            h.Add(o->transform().rotation());
            for (auto& c : o->components_) c->AppendStateHash(h);
        }
    for (auto& sys : systems_) sys->AppendStateHash(h);
    return h.value();
}

}  // namespace engine
