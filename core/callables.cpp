/*
 * Finds an operation by the component's runtime class, then by name, and runs it.
 */
#include "core/callables.h"

std::map<std::type_index, std::map<std::string, std::function<void(Component&)>>>& Callables::Table() {
    // Created on first use, so registrations made during static initialisation find it ready.
    static std::map<std::type_index, std::map<std::string, std::function<void(Component&)>>> table;
    return table;
}

bool Callables::Call(Component& component, const std::string& name) {
    // typeid gives the most derived class, so operations registered for a base class are not
    // found.
    auto cls = Table().find(std::type_index(typeid(component)));
    if (cls == Table().end()) return false;
    auto op = cls->second.find(name);
    if (op == cls->second.end()) return false;
    op->second(component);
    return true;
}
