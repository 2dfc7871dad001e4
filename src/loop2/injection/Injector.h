#pragma once
// Injection::Injector: fills the marked fields of an object (see Injectable.h) from a context.
//
//   Injection::Injector injector(context);
//   injector.Inject(state);        // every marked field, in order; again = refreshed
//
// Each field's declared type is looked up in the context; a type the context lacks throws
// Utils::KeyNotFoundException naming the type (and the field and class), and stops the
// injection: the fields before it stay filled. Objects that are not Injectable, and null
// objects, are left alone. Field lists are worked out once per run-time type; injecting again
// costs one look-up per field.
#include <span>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "loop2/injection/Context.h"
#include "loop2/injection/Injectable.h"

namespace Injection {

class Injector {
public:
    // The context must outlive the injector.
    explicit Injector(Context& context);
    Injector(const Injector&) = delete;
    Injector& operator=(const Injector&) = delete;

    template <class T>
    void Inject(T* object) {
        if (!object) return;
        using U = std::remove_cv_t<T>;
        if constexpr (std::is_base_of_v<Injectable, U>) {
            InjectInto(*const_cast<U*>(object));
        } else if constexpr (std::is_polymorphic_v<U>) {
            if (auto* i = dynamic_cast<Injectable*>(const_cast<U*>(object))) InjectInto(*i);
        }
    }
    template <class T>
    void Inject(T& object) { Inject(&object); }

    void InjectInto(Injectable& target);

    Context& context() const { return _context; }

private:
    std::span<const InjectField> FieldsOf(const Injectable& target);

    Context& _context;
    std::unordered_map<std::type_index, std::span<const InjectField>> _fieldsMap;
};

}  // namespace Injection
