#pragma once
// Injection::Injectable and INJECT_FIELDS: the injection mark.
//
// C++ cannot list a class's fields at run time, so a class marks its injected fields by
// registering them, once, in declaration order, with the access each field has:
//
//   class GameLoadState : public GameState {
//       ...
//   private:
//       Game::Config::GameConfig* _config = nullptr;          // T* or engine::Ref<T>
//       Injection::Context* _context = nullptr;
//       INJECT_FIELDS(GameLoadState, GameState,               // the class, its direct base
//                     INJECT_PRIVATE(_config),
//                     INJECT_PRIVATE(_context))
//   };
//
// Rules the registration keeps (checked at compile time where C++ can):
//   - The class derives (directly or not) from Injectable; Base is the direct base the class
//     inherits marked fields from (Injectable for a first class).
//   - List the class's own fields only (inherited ones are refused); the declared type of a
//     field, T of T* or of Ref<T>, is the exact type looked up in the context.
//   - A class sees its own fields (private and protected) and the protected fields of its
//     bases; a base's private fields are not filled for a derived object. A derived class that
//     registers nothing sees exactly its bases' protected fields.
//   - Fields are filled in this order: the class's own, in the listed order, then the
//     inherited ones, nearest base first.
// The macro may stand in any access section; it does not change the access of what follows.
#include <initializer_list>
#include <span>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"

namespace Injection {

enum class Access { Private, Protected };

class Injectable;

// One marked field: its access, the type resolved for it and how to store the result.
struct InjectField {
    Access access;
    std::type_index type;
    const char* name;
    void (*assign)(Injectable& target, void* value);
};

namespace detail {
template <class M>
struct MemberTraits;
template <class C, class V>
struct MemberTraits<V C::*> {
    using Owner = C;
    using Value = V;
};
template <class V>
struct Resolved {
    static_assert(sizeof(V) == 0, "an injected field is a T* or an engine::Ref<T>");
};
template <class T>
struct Resolved<T*> {
    using type = T;
};
template <class T>
struct Resolved<engine::Ref<T>> {
    using type = T;
};
template <class Class, auto Member, class R>
void Assign(Injectable& target, void* value) {
    static_cast<Class&>(target).*Member = static_cast<R*>(value);
}
}  // namespace detail

// The marked fields a class registered, and the part of them its subclasses see.
class FieldList {
public:
    // Fields injected into an object whose run-time type is owner().
    std::span<const InjectField> all() const { return all_; }
    // Fields a subclass inherits (the protected ones).
    std::span<const InjectField> inherited() const { return inherited_; }
    std::type_index owner() const { return owner_; }

    template <class Class, class Base>
    static FieldList Of(std::initializer_list<InjectField> own) {
        static_assert(std::is_base_of_v<Injectable, Class>, "the class must derive from Injection::Injectable");
        static_assert(std::is_base_of_v<Base, Class> && !std::is_same_v<Base, Class>,
                      "the second argument is the class's base");
        static_assert(std::is_base_of_v<Injectable, Base>, "the base must derive from Injection::Injectable");
        FieldList f(typeid(Class));
        f.all_.assign(own.begin(), own.end());
        for (const InjectField& e : Base::InjectionFieldsOf().inherited()) f.all_.push_back(e);
        for (const InjectField& e : f.all_)
            if (e.access == Access::Protected) f.inherited_.push_back(e);
        return f;
    }

    explicit FieldList(std::type_index owner) : owner_(owner) {}

private:
    std::vector<InjectField> all_, inherited_;
    std::type_index owner_;
};

template <class Class, auto Member>
InjectField MakeField(Access access, const char* name) {
    using Traits = detail::MemberTraits<decltype(Member)>;
    static_assert(std::is_same_v<typename Traits::Owner, Class>,
                  "list the class's own fields only; inherited ones come from the base's list");
    using R = typename detail::Resolved<typename Traits::Value>::type;
    return InjectField{access, std::type_index(typeid(R)), name, &detail::Assign<Class, Member, R>};
}

// Base of every class with marked fields (and of every class its injector should reach).
class Injectable {
public:
    virtual ~Injectable() = default;
    // The registration of the nearest class that registered (see INJECT_FIELDS).
    virtual const FieldList& InjectionFields() const { return InjectionFieldsOf(); }
    static const FieldList& InjectionFieldsOf() {
        static const FieldList none(typeid(Injectable));
        return none;
    }
};

}  // namespace Injection

#define INJECT_FIELDS(Class, Base, ...)                                                     \
    friend class ::Injection::FieldList;                                                    \
    static const ::Injection::FieldList& InjectionFieldsOf() {                              \
        using InjectSelf = Class;                                                           \
        static const ::Injection::FieldList fields =                                        \
            ::Injection::FieldList::Of<Class, Base>({__VA_ARGS__});                         \
        return fields;                                                                      \
    }                                                                                       \
    const ::Injection::FieldList& InjectionFields() const override { return InjectionFieldsOf(); }

#define INJECT_PRIVATE(field) \
    ::Injection::MakeField<InjectSelf, &InjectSelf::field>(::Injection::Access::Private, #field)
#define INJECT_PROTECTED(field) \
    ::Injection::MakeField<InjectSelf, &InjectSelf::field>(::Injection::Access::Protected, #field)
