/*
 * Keeps a component's enabled flag, its enable hooks and its sequences in step with its owner. The
 * accessors reach everything through owner_, so they need one to be set.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() {
    // A sequence must not outlive the component it was started for.
    if (owner_ && !owner_->world().tearingDown_) owner_->world().sequences().StopAll(this);
}

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
const std::string& Component::name() const { return owner_->name(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Until the hooks may run, only the flag changes.
    if (!owner_ || !owner_->activeInHierarchy() || destroying_ || !created_) return;
    if (enabled && !enabledCalled_) {
        // Set before the hook, so a SetEnabled(false) made inside OnEnable still gets its
        // OnDisable.
        enabledCalled_ = true;
        ++owner_->world().liveChanges_;
        OnEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
    }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
    // A sequence cannot run on an inactive or dying object.
    if (!owner_ || !owner_->activeInHierarchy() || destroying_) return {};
    return world().sequences().Start(this, std::move(sequence));
}

void Component::StopSequence(SequenceHandle handle) { world().sequences().Stop(handle); }

void Component::StopAllSequences() { world().sequences().StopAll(this); }

}  // namespace engine
