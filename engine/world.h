#pragma once
// The world owns every scene object, the look-up indexes, the routines and the engine systems,
// and runs the frame of engine/frame.h. One world exists at a time.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/engine_system.h"
#include "engine/frame.h"
#include "engine/routine.h"
#include "engine/scene_manager.h"
#include "engine/scene_object.h"

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Get();
    static bool Exists();

    // Runs one frame of the given real length.
    void Frame(int64_t realFrameMicros);
    FramePhase Phase() const { return phase; }

    template <typename T, typename... Args>
    T& AddSystem(Args&&... args) {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        systems.push_back(std::move(system));
        systemIndex[std::type_index(typeid(T))] = &ref;
        return ref;
    }
    template <typename T>
    T* GetSystem() const {
        auto it = systemIndex.find(std::type_index(typeid(T)));
        return it == systemIndex.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Application notifications: pause / resume are delivered at the start of the next frame,
    // quit at once (the program is about to end).
    void NotifyPause(bool paused);
    void NotifyQuit();
    bool IsPaused() const { return paused; }

    // Objects.
    SceneObject& CreateObject(std::string name, Transform* parent);
    SceneObject* FindByName(std::string_view name) const;
    SceneObject* FindByTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllByTag(std::string_view tag) const;
    // The live list: creating, parenting or destroying an object while walking it changes it.
    const std::vector<SceneObject*>& Roots() const { return roots; }
    int ObjectCount() const { return static_cast<int>(objects.size()); }
    void DestroyLater(SceneObject& object, float delaySeconds);
    void DestroyLater(Component& component);
    void MarkPersistent(SceneObject& object);
    // Builds objects with OnCreate held back until the whole tree exists (templates, scenes).
    void BeginConstruction() { ++constructionDepth; }
    void EndConstruction();

    // Scenes.
    bool RequestLoad(const std::string& name);
    std::shared_ptr<AsyncOperation> RequestLoadAsync(const std::string& name, int priority);
    const std::string& ActiveSceneName() const { return activeScene; }
    // Loads a scene at once, outside any frame (start-up and tests); inside a frame it is deferred
    // to the frame's end like LoadScene.
    bool LoadSceneNow(const std::string& name);

    // Routines.
    RoutineHandle StartRoutine(Component& owner, std::string name, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutine(const SceneObject& owner, std::string_view name);
    void StopAllRoutines(const Component& owner);
    int RoutineCount() const;
    // Called when a routine starts waiting for the end of the frame, so quiet frames skip that pass.
    void NoteEndOfFrameWait() { endOfFrameDue = true; }

    // Hooks used by objects and components.
    void OnComponentAttached(Component& c);
    void OnNameChanged(SceneObject& object, const std::string& oldName);
    void OnTagChanged(SceneObject& object, const std::string& oldTag);
    void OnActiveChanged(SceneObject& object);
    void OnEnabledChanged(Component& c);
    void OnParentChanged(SceneObject& object, Transform* oldParent);
    void MarkOrderDirty() { orderDirty = true; }

private:
    struct RoutineEntry {
        uint64_t id = 0;
        std::string name;
        Ref<SceneObject> owner;
        Ref<Component> starter;
        const SceneObject* ownerRaw = nullptr;
        const Component* starterRaw = nullptr;
        // The innermost awaited child routine is at the back.
        std::vector<Routine::Handle> stack;
        bool running = false;
        bool stopped = false;
        bool finished = false;
    };
    struct DelayedDestroy {
        Ref<SceneObject> object;
        int64_t atMicros;
    };

    void DeliverPending();
    void RunStarts();
    void RunTick(void (Component::*tick)(), const std::vector<Component*>& list);
    void RunRoutines(bool endOfFrame);
    void Drive(RoutineEntry& entry);
    void FreeRoutine(RoutineEntry& entry);
    void StopRoutinesOf(const SceneObject& object);
    void CompactRoutines();
    void ProcessDestroys();
    void Dismantle(SceneObject& object, std::vector<SceneObject*>& doomed);
    void FreeObjects(const std::vector<SceneObject*>& doomed);
    void DestroyComponentNow(Component& c);
    void ProcessSceneLoad();
    void SwitchScene(const std::string& name);
    void EnsureOrder();
    void Activate(Component& c);
    void Deactivate(Component& c);
    void SetHierarchyActive(SceneObject& object, bool parentActive);
    // Name and tag look-ups take a string_view without building a string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Each bucket in creation order, so Find answers the same object every time; a map keeps
    // adding and removing one of many same-named objects (clones, "Untagged") cheap.
    using NameBucket = std::map<uint64_t, SceneObject*>;
    using NameIndex = std::unordered_map<std::string, NameBucket, NameHash, std::equal_to<>>;
    void IndexAdd(NameIndex& index, const std::string& key, SceneObject* o);
    void IndexRemove(NameIndex& index, const std::string& key, SceneObject* o);
    static SceneObject* FirstFindable(const NameIndex& index, std::string_view key);

    FramePhase phase = FramePhase::Idle;
    std::vector<std::unique_ptr<EngineSystem>> systems;
    std::unordered_map<std::type_index, EngineSystem*> systemIndex;

    std::unordered_map<SceneObject*, std::unique_ptr<SceneObject>> objects;
    std::vector<SceneObject*> roots;
    NameIndex byName;
    NameIndex byTag;
    uint64_t nextCreationIndex = 1;

    std::vector<Component*> ordered;
    // The ordered components whose class overrides each tick.
    std::vector<Component*> fixedTicks, updateTicks, lateTicks;
    bool orderDirty = true;
    // Set when a component may have become due for Start, so quiet frames skip the scan.
    bool startsDue = false;
    int constructionDepth = 0;
    std::vector<Ref<Component>> heldBack;
    std::vector<Component*> dueStarts;
    // The components and children being switched on or off, nested calls after their callers'.
    std::vector<Component*> activating;
    std::vector<Transform*> activatingChildren;

    std::vector<Ref<SceneObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;

    std::vector<std::unique_ptr<RoutineEntry>> routines;
    uint64_t nextRoutineId = 1;
    bool endOfFrameDue = false;
    bool routinesFinished = false;  // finished entries wait in the list until the next compaction

    int64_t physicsAccumulator = 0;
    bool paused = false;
    std::vector<bool> pendingPause;

    std::string activeScene;
    std::string pendingScene;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads;
};
