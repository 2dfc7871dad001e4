/*
 * Stores services in a vector that keeps installation order, with a hash map from type to vector
 * slot for lookup. Every change must keep the two in step, since Get trusts the stored slot.
 * ApplyInstall needs an Injector installed beforehand and walks the vector, passing over objects
 * that are not Injectable.
 */
#include "loop2/injection/Context.h"

#include "engine/core/TypeName.h"
#include "loop2/injection/Injector.h"
#include "loop2/utils/Exceptions.h"

namespace Injection {

namespace {
constexpr size_t kRootCapacity = 100;
}

Context::Context() {
    entries_.reserve(kRootCapacity);
    index_.reserve(kRootCapacity);
    // The empty owner makes this a non-owning pointer, so the context never tries to delete
    // itself.
    Put(typeid(Context), std::shared_ptr<void>(std::shared_ptr<void>(), this), nullptr);
}

Context::Context(const Context* parent) {
    if (parent) {
        entries_ = parent->entries_;
        index_ = parent->index_;
    } else {
        entries_.reserve(kRootCapacity);
        index_.reserve(kRootCapacity);
    }
    // The copied map still points Context at the parent; this overwrites that entry in its slot.
    Put(typeid(Context), std::shared_ptr<void>(std::shared_ptr<void>(), this), nullptr);
}

void Context::ThrowNull(int position) {
    throw std::invalid_argument("Context.Install: object " + std::to_string(position) +
                                " is null; install only existing objects");
}

void Context::Put(std::type_index type, std::shared_ptr<void> object, Injectable* injectable) {
    auto it = index_.find(type);
    if (it != index_.end()) {
        // Reusing the slot keeps the index valid; the old object's share is released here.
        Entry& e = entries_[it->second];
        e.object = std::move(object);
        e.injectable = injectable;
        return;
    }
    // The size before the push is the new entry's slot.
    index_.emplace(type, entries_.size());
    entries_.push_back(Entry{type, std::move(object), injectable});
}

void Context::RemoveType(std::type_index type) {
    auto it = index_.find(type);
    if (it == index_.end()) return;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Erasing shifts later entries down, so the slots are rebuilt: removing slot 1 of 4 moves 2
    // and 3 to 1 and 2.
    index_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].type, i);
}

void* Context::Get(std::type_index type) const {
    auto it = index_.find(type);
    if (it == index_.end()) throw Utils::KeyNotFoundException(engine::Demangle(type.name()));
    return entries_[it->second].object.get();
}

void Context::ApplyInstall() {
    // Fetched before the loop, so a missing Injector throws before anything is injected.
    Injector& injector = Get<Injector>();
    for (size_t i = 0; i < entries_.size(); ++i)
        if (Injectable* target = entries_[i].injectable) injector.InjectInto(*target);
}

}  // namespace Injection
