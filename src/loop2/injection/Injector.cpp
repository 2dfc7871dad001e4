#include "loop2/injection/Injector.h"

#include "engine/core/TypeName.h"
#include "loop2/utils/Exceptions.h"

namespace Injection {

namespace {
constexpr size_t kTypeCapacity = 100;
}

Injector::Injector(Context& context) : _context(context) { _fieldsMap.reserve(kTypeCapacity); }

std::span<const InjectField> Injector::FieldsOf(const Injectable& target) {
    std::type_index type(typeid(target));
    auto it = _fieldsMap.find(type);
    if (it != _fieldsMap.end()) return it->second;
    // The registration comes from the nearest registered class; a subclass that registered
    // nothing of its own sees only the protected part of it.
    const FieldList& list = target.InjectionFields();
    std::span<const InjectField> fields = list.owner() == type ? list.all() : list.inherited();
    _fieldsMap.emplace(type, fields);
    return fields;
}

void Injector::InjectInto(Injectable& target) {
    for (const InjectField& field : FieldsOf(target)) {
        void* value;
        try {
            value = _context.Get(field.type);
        } catch (const Utils::KeyNotFoundException&) {
            throw Utils::KeyNotFoundException(engine::Demangle(field.type.name()) + " (field " + field.name + " of " +
                                              engine::Demangle(typeid(target).name()) + ")");
        }
        field.assign(target, value);
    }
}

}  // namespace Injection
