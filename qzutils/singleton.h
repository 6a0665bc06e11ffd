#pragma once
// A component that exists once. The first instance wins: a later copy destroys its own scene
// object when it is created. Instance() finds one in the loaded scene (inactive ones included) or
// makes one on a new object. Derived components put their set-up in Constructor(); one that
// overrides OnCreate() or OnApplicationQuit() calls the base first.
#include <vector>

#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/world.h"
#include "qzutils/editor_debug.h"
#include "qzutils/type_name.h"

namespace QZUtils {

template <typename T>
class Singleton : public Component {
public:
    static T* Instance() {
        if (!instance && !quitting && World::Exists()) {
            std::vector<T*> found;
            for (SceneObject* root : World::Get().Roots())
                for (T* t : root->GetComponentsInChildren<T>(true))
                    if (!t->sceneObject().IsDestroyPending()) found.push_back(t);
            if (found.empty()) {
                SceneObject::Create(ShortTypeName<T>()).template AddComponent<T>();
            } else {
                instance = found.front();
                for (size_t i = 1; i < found.size(); ++i) Destroy(found[i]->sceneObject());
            }
        }
        return quitting ? nullptr : instance.get();
    }
    static bool InstanceExists() { return static_cast<bool>(instance); }
    static bool Quitting() { return quitting; }
    // A new run in the same process (tests) may find and create instances again.
    static void ResetQuitting() { quitting = false; }

    void OnCreate() override {
        if (instance && instance.get() != static_cast<T*>(this)) {
            Destroy(sceneObject());
            created = true;
            destroyed = true;
            return;
        }
        instance = static_cast<T*>(this);
        sceneObject().SetName(ShortTypeName<T>());
        Create();
    }
    void OnApplicationQuit() override { quitting = true; }

protected:
    void Create() {
        if (created) return;
        EditorDebug::Log("Created Singleton: {0}", sceneObject().name());
        created = true;
        Constructor();
    }
    virtual void Constructor() {}

    bool created = false;
    bool destroyed = false;

private:
    static inline Ref<T> instance;
    static inline bool quitting = false;
};

}  // namespace QZUtils
