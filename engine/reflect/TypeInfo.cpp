/*
 * Finds a component type's members by name, searching its own table first and then each base's, so
 * a derived member hides a base member of the same name. The five finders differ only in the table
 * they hand to one shared template. IsA climbs the same chain but compares addresses, so a copy of
 * a type's info would not match the original.
 */
#include "engine/reflect/TypeInfo.h"

namespace engine {

namespace {
template <class Member, class Table>
const Member* FindUp(const ComponentTypeInfo* type, std::string_view name, Table ComponentTypeInfo::*table) {
    // A bad registration could make a cycle of bases; the depth bound keeps a lookup from spinning.
    for (int depth = 0; type && depth < 64; type = type->base, ++depth)
        if (const Member* found = (type->*table).Find(name)) return found;
    // Depth runs from 0 to 63, so a member that sits 64 or more bases up also ends here.
    return nullptr;
}
}  // namespace

const FieldInfo* ComponentTypeInfo::FindField(std::string_view member) const {
    return FindUp<FieldInfo>(this, member, &ComponentTypeInfo::fields);
}
const FieldInfo* ComponentTypeInfo::FindStaticField(std::string_view member) const {
    return FindUp<FieldInfo>(this, member, &ComponentTypeInfo::staticFields);
}
const OperationInfo* ComponentTypeInfo::FindOperation(std::string_view member) const {
    return FindUp<OperationInfo>(this, member, &ComponentTypeInfo::operations);
}
const OperationInfo* ComponentTypeInfo::FindStaticOperation(std::string_view member) const {
    return FindUp<OperationInfo>(this, member, &ComponentTypeInfo::staticOperations);
}
const BindingSlot* ComponentTypeInfo::FindBinding(std::string_view member) const {
    return FindUp<BindingSlot>(this, member, &ComponentTypeInfo::bindings);
}

bool ComponentTypeInfo::IsA(const ComponentTypeInfo& other) const {
    int depth = 0;
    for (const ComponentTypeInfo* type = this; type && depth < 64; type = type->base, ++depth)
        if (type == &other) return true;
    return false;
}

}  // namespace engine
