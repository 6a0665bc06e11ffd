#pragma once
// Operations a scene may call by name on a component (a tap target's FunctionName), registered
// per component class. Only registered names can be called, so scene data cannot reach anything
// else.
#include <functional>
#include <map>
#include <string>
#include <typeindex>

#include "engine/component.h"

class Callables {
public:
    template <typename T>
    static void Register(const std::string& name, void (T::*op)()) {
        Table()[std::type_index(typeid(T))][name] = [op](Component& c) { (static_cast<T&>(c).*op)(); };
    }
    // Calls the operation on the component when its class registered it; false otherwise.
    static bool Call(Component& component, const std::string& name);

private:
    static std::map<std::type_index, std::map<std::string, std::function<void(Component&)>>>& Table();
};
