/*
 * Keeps an object's layer, active state and component hooks in step. SetActive and OnParentChanged
 * both lead to RefreshActiveInHierarchy, which combines the object's own flag with its parent's
 * cached state and, on a change, runs the component hooks before descending to the children.
 * Attach brings a new component to the same state. The created_ and enabledCalled_ flags keep
 * OnCreate to one run and pair OnEnable with OnDisable.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/HierarchyChanges.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene& scene)
    : name_(std::move(name)), scene_(&scene), transform_(*this) {}

SceneObject::~SceneObject() {
    // Components go first (their destructors may still read the object), children are
    // destroyed by the world before their parent.
    components_.clear();
}

World& SceneObject::world() const { return scene_->world(); }

namespace {
uint64_t layerChanges = 0;
}  // namespace

uint64_t LayerChangeCount() { return layerChanges; }

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warn("{}: layer {} is out of range 0..31; the layer is left at {}", name_, layer, layer_);
        return;
    }
    // Setting the same layer again leaves the count alone, so caches keyed on it stay valid.
    if (layer_ == layer) return;
    layer_ = layer;
    ++layerChanges;
}

void SceneObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* c : transform_.children()) c->gameObject().SetLayerRecursively(layer);
}

void SceneObject::Attach(std::unique_ptr<Component> owned, const InitFn* init) {
    Component& c = *owned;
    c.owner_ = this;
    components_.push_back(std::move(owned));
    // Runs before OnCreate, so that hook already sees the fields init has set.
    if (init) init->run(c, init->fn);
    world().Register(c);
    if (destroying_) {
        c.destroying_ = true;
        return;
    }
    if (activeInHierarchy_) {
        // Set before the call, so an OnCreate that toggles the object off and on does not run
        // again.
        c.created_ = true;
        c.OnCreate();
        // OnCreate may have disabled, destroyed, deactivated or already enabled the component, so
        // all four are tested afterwards.
        if (c.enabled_ && !c.destroying_ && activeInHierarchy_ && !c.enabledCalled_) {
            c.enabledCalled_ = true;
            ++world().liveChanges_;
            c.OnEnable();
        }
    }
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

namespace {
uint64_t hierarchyChanges = 0;
}  // namespace

uint64_t HierarchyChangeCount() { return hierarchyChanges; }

void SceneObject::OnParentChanged() {
    ++hierarchyChanges;
    Transform* p = transform_.parent();
    if (p && &p->gameObject().scene() != scene_) world().MoveToScene(*this, p->gameObject().scene());
    RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
    Transform* p = transform_.parent();
    bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    // Children depend on this value alone, so an unchanged one ends the walk: under an inactive
    // parent, SetActive(true) gives true && false and stops here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now)
        EnableComponents();
    else
        DisableComponents();
    // Iterates over a copy because hooks may reparent children and change the list.
    for (Transform* c : std::vector<Transform*>(transform_.children())) c->gameObject().RefreshActiveInHierarchy();
}

void SceneObject::EnableComponents() {
    // Index loop: a hook may add components to this object.
    for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
        Component& c = *components_[i];
        if (c.destroying_) continue;
        if (!c.created_) {
            c.created_ = true;
            c.OnCreate();
        }
        if (c.enabled_ && !c.enabledCalled_ && !c.destroying_ && activeInHierarchy_) {
            c.enabledCalled_ = true;
            ++world().liveChanges_;
            c.OnEnable();
        }
    }
}

void SceneObject::DisableComponents() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.enabledCalled_) {
            c.enabledCalled_ = false;
            c.OnDisable();
        }
        // Also reached by components that were not enabled, since their sequences must end with
        // the deactivation too.
        c.StopAllSequences();
    }
}

}  // namespace engine
