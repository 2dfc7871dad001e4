/*
 * Lends out copies of a template object and takes them back for reuse. A live object is either in
 * _instances (handed out) or in _pool (waiting); Get takes from the front of the pool and released
 * objects join its back. There are two ways to return objects: releasing switches them off at
 * once, while PutInstancesToPool leaves them active, to be followed by new Gets and then
 * HideUnusedInstances. Objects destroyed elsewhere leave empty references, which DropDead clears
 * before the queues are used.
 */
#include "loop2/core/ComponentPoolFactory.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Game::Core {

namespace {

// Transform can only append children, so the instance and every sibling that must follow it
// are re-appended in the wanted order (local placement kept).
void MoveToSiblingIndex(engine::Transform& t, int index) {
    engine::Transform* parent = t.parent();
    if (!parent) return;
    const int n = parent->childCount();
    // An index past the end means the last place.
    index = std::clamp(index, 0, n - 1);
    const int current = t.GetSiblingIndex();
    if (current == index) return;
    std::vector<engine::Transform*> order(parent->children());
    order.erase(order.begin() + current);
    order.insert(order.begin() + index, &t);
    // Siblings before the first changed place stay put. Moving D to 1 in A B C D gives the order A
    // D B C, and only D, B and C are appended again.
    for (int i = std::min(current, index); i < n; ++i) {
        engine::Transform* c = order[static_cast<size_t>(i)];
        c->SetParent(nullptr, false);
        c->SetParent(parent, false);
    }
}

}  // namespace

void ComponentPoolFactory::Configure(ComponentPoolSettings settings) {
    _template = std::move(settings.prototype);
    _count = settings.count;
    _content = settings.content;
    _poolStorage = settings.poolStorage;
}

void ComponentPoolFactory::OnCreate() {
    if (!_instances.empty()) return;
    // All copies are taken before any is released; releasing in between would hand the same object
    // out again instead of making a new one.
    for (int i = 0; i < _count; ++i) Get<engine::SceneObject>();
    ReleaseAllInstances();
}

engine::Transform* ComponentPoolFactory::Content() const {
    return _content ? &_content->transform() : nullptr;
}

// Counts only live objects, since destroyed ones stay listed as empty references until the next
// DropDead.
int ComponentPoolFactory::CountInstances() const {
    return static_cast<int>(std::count_if(_instances.begin(), _instances.end(), [](auto& r) { return bool(r); }));
}

int ComponentPoolFactory::CountPooled() const {
    return static_cast<int>(std::count_if(_pool.begin(), _pool.end(), [](auto& r) { return bool(r); }));
}

void ComponentPoolFactory::DropDead() {
    std::erase_if(_instances, [](auto& r) { return !r; });
    std::erase_if(_pool, [](auto& r) { return !r; });
}

// Returns what query finds on the object, or null when the pool is empty and there is no template.
// A new copy passes through the pool too, so both cases share the steps below.
void* ComponentPoolFactory::GetInstance(int sublingIndex, Query query) {
    DropDead();
    bool isNew = false;
    if (_pool.empty()) {
        if (!_template.valid()) return nullptr;
        engine::SceneObject& copy = _template.Instantiate(world(), engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0), Content());
        _pool.push_back(&copy);
        isNew = true;
    }
    engine::SceneObject& object = *_pool.front();
    _pool.pop_front();
    void* component = query(object);
    if (!component) return nullptr;  // out of the queue and out of the handed-out set

    engine::Transform* content = Content();
    // With no separate storage, Park leaves the object under the content, so a reused one needs no
    // new parent.
    if (isNew || (_poolStorage && _poolStorage.get() != _content.get())) object.transform().SetParent(content, false);
    _instances.push_back(&object);
    if (!object.activeSelf()) object.SetActive(true);
    if (object.transform().GetSiblingIndex() != sublingIndex) MoveToSiblingIndex(object.transform(), sublingIndex);
    return component;
}

// The caller must already have taken the object out of _instances, or it would be in both lists.
void ComponentPoolFactory::Park(engine::SceneObject& object) {
    object.SetActive(false);
    if (_poolStorage) object.transform().SetParent(&_poolStorage->transform(), false);
    _pool.push_back(&object);
}

void ComponentPoolFactory::ReleaseObject(engine::SceneObject& object) {
    auto it = std::find_if(_instances.begin(), _instances.end(), [&](auto& r) { return r.get() == &object; });
    // An object not handed out is ignored, so a second release does not queue it twice.
    if (it == _instances.end()) return;
    _instances.erase(it);
    Park(object);
}

void ComponentPoolFactory::ReleaseAllInstances() {
    DropDead();
    auto handedOut = std::move(_instances);
    // A moved-from container has no guaranteed content, hence the explicit clear.
    _instances.clear();
    for (auto& r : handedOut) Park(*r);
}

// Handed-out objects go first, in order, so the next Gets return the same ones without switching
// them off and on. With A and B out and C waiting, the queue becomes A, B, C; if only one Get
// follows, it returns A, and HideUnusedInstances switches off B.
void ComponentPoolFactory::PutInstancesToPool() {
    DropDead();
    std::deque<engine::Ref<engine::SceneObject>> merged(_instances.begin(), _instances.end());
    for (auto& r : _pool)
        if (std::find(merged.begin(), merged.end(), r) == merged.end()) merged.push_back(r);
    _pool = std::move(merged);
    _instances.clear();
}

void ComponentPoolFactory::HideUnusedInstances() {
    DropDead();
    for (auto& r : _pool) r->SetActive(false);
}

// Everything is released first so that destroying the pool covers the handed-out objects too. The
// template stays, so a later Get can make new copies.
void ComponentPoolFactory::Dispose() {
    ReleaseAllInstances();
    for (auto& r : _pool)
        if (r) engine::Destroy(*r);
    _pool.clear();
}

}  // namespace Game::Core
