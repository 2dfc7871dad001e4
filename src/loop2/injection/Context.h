#pragma once
// Injection::Context: the service container of the second loop, one object per exact
// run-time type.
//
//   Injection::Context root;
//   root.Install(std::make_shared<GameManager>(), stateManager, timer);   // shared or borrowed
//   root.Install(std::make_shared<Injection::Injector>(root));
//   root.ApplyInstall();                          // injects every installed object once
//   GameManager& gm = root.Get<GameManager>();    // Utils::KeyNotFoundException if absent
//   Injection::Context child(&root);              // a copy of root as it is now
//
// - Keys are exact run-time types: an object installed as a GameView is found as GameView
//   only, never as a base class or interface. Installing another object of the same type
//   replaces the first (keeping its place in the order).
// - A context always maps Context to itself. A child starts as a copy of its parent's map
//   at that moment; later installs on either side are not seen by the other.
// - Objects are kept in the order of first installation (the context itself first);
//   ApplyInstall injects them in that order.
// - Install(std::shared_ptr<T>) shares ownership (the object lives while any context holds
//   it); Install(T&) / Install(T*) borrow (the caller keeps the object alive as long as the
//   context). Nothing installed is disposed by the context.
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "loop2/injection/Injectable.h"

namespace Injection {

class Injector;

class Context {
public:
    // A root context.
    Context();
    // A child: a copy of the parent's map as it is now, with Context mapped to the child.
    explicit Context(const Context* parent);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Installs each object under its run-time type, in order. A null pointer throws
    // std::invalid_argument; the objects before it stay installed.
    template <class... Objects>
    void Install(Objects&&... objects) {
        int position = 0;
        (InstallOne(std::forward<Objects>(objects), position++), ...);
    }

    // Removes the entry of each object's run-time type.
    template <class... Objects>
    void Uninstall(Objects&&... objects) {
        (RemoveType(TypeOf(Pointer(objects))), ...);
    }

    // The object installed for exactly this type; Utils::KeyNotFoundException naming the type
    // when there is none.
    void* Get(std::type_index type) const;
    template <class T>
    T& Get() const {
        return *static_cast<T*>(Get(std::type_index(typeid(T))));
    }
    bool Has(std::type_index type) const { return index_.count(type) != 0; }
    template <class T>
    bool Has() const { return Has(std::type_index(typeid(T))); }
    size_t size() const { return entries_.size(); }

    // Injects every installed object, in installation order, with the installed Injector
    // (Utils::KeyNotFoundException when none is installed).
    void ApplyInstall();

private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> object;  // points at the most-derived object
        Injectable* injectable;        // the same object seen as Injectable, or null
    };

    template <class X>
    static auto Pointer(X&& x) {
        using D = std::remove_cvref_t<X>;
        if constexpr (std::is_pointer_v<D>) return x;
        else if constexpr (IsSharedPtr<D>::value) return x.get();
        else return &x;
    }
    template <class T>
    struct IsSharedPtr : std::false_type {};
    template <class T>
    struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

    template <class T>
    static std::type_index TypeOf(T* p) {
        if constexpr (std::is_polymorphic_v<T>) {
            if (p) return std::type_index(typeid(*p));
        }
        return std::type_index(typeid(T));
    }
    template <class T>
    static void* MostDerived(T* p) {
        if constexpr (std::is_polymorphic_v<T>) return const_cast<void*>(dynamic_cast<const void*>(p));
        else return const_cast<void*>(static_cast<const void*>(p));
    }
    template <class T>
    static Injectable* AsInjectable(T* p) {
        using U = std::remove_cv_t<T>;
        if constexpr (std::is_base_of_v<Injectable, U>) return const_cast<U*>(p);
        else if constexpr (std::is_polymorphic_v<U>) return dynamic_cast<Injectable*>(const_cast<U*>(p));
        else return nullptr;
    }

    template <class T>
    void InstallOne(const std::shared_ptr<T>& object, int position) {
        if (!object) ThrowNull(position);
        std::shared_ptr<void> held(object, MostDerived(object.get()));
        Put(TypeOf(object.get()), std::move(held), AsInjectable(object.get()));
    }
    template <class T>
    void InstallOne(std::shared_ptr<T>& object, int position) { InstallOne(static_cast<const std::shared_ptr<T>&>(object), position); }
    template <class T>
    void InstallOne(std::shared_ptr<T>&& object, int position) { InstallOne(static_cast<const std::shared_ptr<T>&>(object), position); }
    template <class T>
    void InstallOne(T* object, int position) {
        if (!object) ThrowNull(position);
        Put(TypeOf(object), std::shared_ptr<void>(std::shared_ptr<void>(), MostDerived(object)), AsInjectable(object));
    }
    template <class T, class = std::enable_if_t<!std::is_pointer_v<std::remove_reference_t<T>>>>
    void InstallOne(T& object, int position) { InstallOne(&object, position); }
    void InstallOne(std::nullptr_t, int position) { ThrowNull(position); }

    [[noreturn]] static void ThrowNull(int position);
    void Put(std::type_index type, std::shared_ptr<void> object, Injectable* injectable);
    void RemoveType(std::type_index type);

    std::vector<Entry> entries_;
    std::unordered_map<std::type_index, size_t> index_;
};

}  // namespace Injection
