#pragma once
// An object's components as they are now, for a pass of callbacks whose handlers may add,
// destroy or switch off components: each is held weakly and read empty once gone. The room is
// one list per thread that nested passes stack on, so a steady frame's passes allocate nothing.
#include <cstddef>
#include <vector>

#include "engine/ref.h"
#include "engine/scene_object.h"

class ComponentSnapshot {
public:
    enum class Pending { Keep, Skip };
    // Skip leaves out components already waiting to be destroyed.
    ComponentSnapshot(const SceneObject& object, Pending pending) : start(Stack().size()) {
        for (auto& c : object.Components())
            if (pending == Pending::Keep || !c->IsDestroyPending()) Stack().emplace_back(c.get());
        end = Stack().size();
    }
    ~ComponentSnapshot() { Stack().resize(start); }
    ComponentSnapshot(const ComponentSnapshot&) = delete;
    ComponentSnapshot& operator=(const ComponentSnapshot&) = delete;

    size_t size() const { return end - start; }
    // nullptr once that component is gone.
    Component* operator[](size_t i) const { return Stack()[start + i].get(); }

private:
    static std::vector<Ref<Component>>& Stack() {
        thread_local std::vector<Ref<Component>> stack;
        return stack;
    }
    size_t start, end = 0;
};
