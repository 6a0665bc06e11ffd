#include "engine/world.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/preference_store.h"
#include "engine/time.h"

namespace {
World* current = nullptr;
}

World::World() {
    if (current) Log::Error("World: a second world was created; the newest one is used");
    current = this;
}

World::~World() {
    // Free routine frames first: their locals may hold handles into objects.
    for (auto& r : routines) FreeRoutine(*r);
    routines.clear();
    for (auto& [ptr, obj] : objects)
        for (auto& c : obj->components) c->destroyPending = true;
    objects.clear();
    systems.clear();
    if (current == this) current = nullptr;
}

World& World::Get() { return *current; }
bool World::Exists() { return current != nullptr; }

// ---------------------------------------------------------------------------------------------
// The frame

void World::Frame(int64_t realFrameMicros) {
    phase = FramePhase::Events;
    Time::BeginFrame(realFrameMicros);
    for (auto& s : systems) s->PollEvents();
    DeliverPending();

    phase = FramePhase::Start;
    RunStarts();

    phase = FramePhase::Physics;
    physicsAccumulator += Time::DeltaMicros();
    while (physicsAccumulator >= Time::kFixedStepMicros) {
        physicsAccumulator -= Time::kFixedStepMicros;
        RunTick(&Component::FixedUpdate, fixedTicks);
        for (auto& s : systems) s->FixedStep();
    }

    phase = FramePhase::Touch;
    for (auto& s : systems) s->TouchDispatch();

    phase = FramePhase::Update;
    RunTick(&Component::Update, updateTicks);

    phase = FramePhase::Routines;
    RunRoutines(false);

    phase = FramePhase::Animation;
    for (auto& s : systems) s->Animate();

    phase = FramePhase::LateUpdate;
    RunTick(&Component::LateUpdate, lateTicks);

    phase = FramePhase::EndOfFrame;
    RunRoutines(true);
    ProcessDestroys();
    ProcessSceneLoad();
    for (auto& s : systems) s->EndFrame();
    phase = FramePhase::Idle;
}

void World::NotifyPause(bool pause) { pendingPause.push_back(pause); }

void World::DeliverPending() {
    auto pauses = std::move(pendingPause);
    pendingPause.clear();
    for (bool p : pauses) {
        if (p == paused) continue;
        paused = p;
        EnsureOrder();
        auto list = ordered;
        for (auto* c : list)
            if (c->created && !c->destroyPending) c->OnApplicationPause(p);
        // A paused application may be killed without another word: keep what the hooks just set.
        if (p) PreferenceStore::Active().Save();
    }
}

void World::NotifyQuit() {
    EnsureOrder();
    auto list = ordered;
    for (auto* c : list)
        if (c->created && !c->destroyPending) c->OnApplicationQuit();
    PreferenceStore::Active().Save();
}

void World::EnsureOrder() {
    if (!orderDirty) return;
    ordered.clear();
    // Depth first over the roots in creation order, children in sibling order.
    std::vector<SceneObject*> stack;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components) ordered.push_back(c.get());
        auto& kids = o->transform.children;
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->sceneObject());
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](Component* a, Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
    for (size_t i = 0; i < ordered.size(); ++i) ordered[i]->orderIndex = static_cast<int>(i);
    // Any of them may be due to start at once (a hidden tree switched on): room for all, made now.
    dueStarts.reserve(ordered.size());
    fixedTicks.clear();
    updateTicks.clear();
    lateTicks.clear();
    for (auto* c : ordered) {
        if (c->tickHooks & kFixedUpdateHook) fixedTicks.push_back(c);
        if (c->tickHooks & kUpdateHook) updateTicks.push_back(c);
        if (c->tickHooks & kLateUpdateHook) lateTicks.push_back(c);
    }
    orderDirty = false;
}

void World::RunStarts() {
    // Components created by a Start are started in the same frame, so loop a few passes.
    for (int pass = 0; pass < 16 && startsDue; ++pass) {
        startsDue = false;
        EnsureOrder();
        // Kept from pass to pass, so a pooled object switched on in play allocates nothing here.
        std::vector<Component*>& due = dueStarts;
        due.clear();
        for (auto* c : ordered)
            if (c->created && !c->started && !c->destroyPending && c->isActiveAndEnabled()) due.push_back(c);
        if (due.empty()) return;
        for (size_t i = 0; i < due.size(); ++i) {
            Component* c = due[i];
            if (c->started || c->destroyPending || !c->isActiveAndEnabled()) continue;
            c->started = true;
            c->Start();
        }
    }
}

void World::RunTick(void (Component::*tick)(), const std::vector<Component*>& list) {
    EnsureOrder();
    // The list is only rebuilt between phases, and destruction is deferred, so it stays valid.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c->started || c->destroyPending || !c->enabledFlag || !c->owner->hierarchyActive) continue;
        (c->*tick)();
    }
}

// ---------------------------------------------------------------------------------------------
// Objects

SceneObject& World::CreateObject(std::string name, Transform* parent) {
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    SceneObject& ref = *obj;
    ref.creationIndex = nextCreationIndex++;
    objects.emplace(&ref, std::move(obj));
    roots.push_back(&ref);
    IndexAdd(byName, ref.objectName, &ref);
    IndexAdd(byTag, ref.objectTag, &ref);
    if (parent) ref.transform.SetParent(parent, false);
    orderDirty = true;
    return ref;
}

void World::IndexAdd(NameIndex& index, const std::string& key, SceneObject* o) { index[key].emplace(o->creationIndex, o); }

void World::IndexRemove(NameIndex& index, const std::string& key, SceneObject* o) {
    auto it = index.find(key);
    if (it == index.end()) return;
    it->second.erase(o->creationIndex);
    if (it->second.empty()) index.erase(it);
}

SceneObject* World::FirstFindable(const NameIndex& index, std::string_view key) {
    auto it = index.find(key);
    if (it == index.end()) return nullptr;
    for (auto& [order, o] : it->second)
        if (o->hierarchyActive && !o->destroyPending) return o;
    return nullptr;
}

SceneObject* World::FindByName(std::string_view name) const { return FirstFindable(byName, name); }
SceneObject* World::FindByTag(std::string_view tag) const { return FirstFindable(byTag, tag); }

std::vector<SceneObject*> World::FindAllByTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    auto it = byTag.find(tag);
    if (it == byTag.end()) return out;
    for (auto& [order, o] : it->second)
        if (o->hierarchyActive && !o->destroyPending) out.push_back(o);
    return out;
}

void World::OnNameChanged(SceneObject& object, const std::string& oldName) {
    IndexRemove(byName, oldName, &object);
    IndexAdd(byName, object.objectName, &object);
}

void World::OnTagChanged(SceneObject& object, const std::string& oldTag) {
    IndexRemove(byTag, oldTag, &object);
    IndexAdd(byTag, object.objectTag, &object);
}

void World::OnParentChanged(SceneObject& object, Transform* oldParent) {
    // Searched from the back: a new object is made at the root and parented at once.
    if (!oldParent) {
        auto it = std::find(roots.rbegin(), roots.rend(), &object);
        if (it != roots.rend()) roots.erase(std::next(it).base());
    }
    if (!object.transform.parent) roots.push_back(&object);
    orderDirty = true;
    SetHierarchyActive(object, object.transform.parent ? object.transform.parent->owner->hierarchyActive : true);
}

void World::OnComponentAttached(Component& c) {
    orderDirty = true;
    // A component added to a dying object goes with it unseen.
    if (c.owner->destroyPending) {
        c.destroyPending = true;
        return;
    }
    startsDue = true;
    if (constructionDepth > 0) {
        heldBack.emplace_back(&c);
        return;
    }
    if (c.owner->hierarchyActive) Activate(c);
}

void World::EndConstruction() {
    if (--constructionDepth > 0) return;
    auto held = std::move(heldBack);
    heldBack.clear();
    for (auto& ref : held)
        if (ref && !ref->destroyPending && ref->owner->hierarchyActive) Activate(*ref);
}

// Delivers OnCreate (once) and OnEnable to a component whose object is active.
void World::Activate(Component& c) {
    if (c.destroyPending) return;
    if (!c.started) startsDue = true;
    if (!c.created) {
        c.created = true;
        c.OnCreate();
    }
    if (c.enabledFlag && !c.enableDelivered && c.owner->hierarchyActive && !c.destroyPending) {
        c.enableDelivered = true;
        c.OnEnable();
    }
}

void World::Deactivate(Component& c) {
    if (!c.enableDelivered) return;
    c.enableDelivered = false;
    c.OnDisable();
}

void World::OnEnabledChanged(Component& c) {
    if (!c.created) return;
    if (!c.enabledFlag) Deactivate(c);
    else if (constructionDepth > 0) heldBack.emplace_back(&c);  // OnEnable once the tree is built
    else Activate(c);
}

void World::OnActiveChanged(SceneObject& object) {
    SetHierarchyActive(object, object.transform.parent ? object.transform.parent->owner->hierarchyActive : true);
}

void World::SetHierarchyActive(SceneObject& object, bool parentActive) {
    bool now = parentActive && object.selfActive;
    if (now != object.hierarchyActive) {
        object.hierarchyActive = now;
        if (!now) StopRoutinesOf(object);
        // Copied, as a hook may add components to this object (or switch others, nesting here):
        // each call uses the end of one kept list, so switching an object allocates nothing.
        const size_t from = activating.size();
        for (auto& c : object.components) activating.push_back(c.get());
        const size_t to = activating.size();
        for (size_t i = from; i < to; ++i) {
            Component* c = activating[i];
            if (!now) {
                if (c->created) Deactivate(*c);
            } else if (constructionDepth > 0) heldBack.emplace_back(c);  // delivered once the tree is built
            else Activate(*c);
        }
        activating.resize(from);
    }
    const size_t from = activatingChildren.size();
    for (Transform* child : object.transform.children) activatingChildren.push_back(child);
    const size_t to = activatingChildren.size();
    for (size_t i = from; i < to; ++i) SetHierarchyActive(*activatingChildren[i]->owner, object.hierarchyActive);
    activatingChildren.resize(from);
}

void World::DestroyLater(SceneObject& object, float delaySeconds) {
    if (delaySeconds > 0) {
        delayedDestroys.push_back({Ref<SceneObject>(object), Time::TimeMicros() + Time::ToMicros(delaySeconds)});
        return;
    }
    if (object.destroyPending) return;
    object.destroyPending = true;
    destroyQueue.emplace_back(object);
}

void World::DestroyLater(Component& c) {
    if (c.destroyPending) return;
    c.destroyPending = true;
    componentDestroyQueue.emplace_back(c);
}

void World::MarkPersistent(SceneObject& object) {
    if (object.transform.parent) object.transform.SetParent(nullptr, true);
    object.persistent = true;
}

void World::ProcessDestroys() {
    for (auto& d : delayedDestroys)
        if (d.object && Time::TimeMicros() >= d.atMicros) DestroyLater(*d.object, 0);
    std::erase_if(delayedDestroys, [](const DelayedDestroy& d) { return !d.object || d.object->destroyPending; });

    // A handler may destroy more objects; keep going until the queues are empty.
    for (int pass = 0; pass < 64 && (!destroyQueue.empty() || !componentDestroyQueue.empty()); ++pass) {
        auto comps = std::move(componentDestroyQueue);
        componentDestroyQueue.clear();
        for (auto& ref : comps)
            if (ref) DestroyComponentNow(*ref);
        auto objs = std::move(destroyQueue);
        destroyQueue.clear();
        std::vector<SceneObject*> doomed;
        for (auto& ref : objs)
            if (ref && !ref->freeing) Dismantle(*ref, doomed);
        FreeObjects(doomed);
    }
}

void World::DestroyComponentNow(Component& c) {
    if (c.enableDelivered) {
        c.enableDelivered = false;
        c.OnDisable();
    }
    if (c.created) c.OnDestroy();
    StopAllRoutines(c);
    auto& list = c.owner->components;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    orderDirty = true;
    if (it != list.end()) list.erase(it);
}

// Runs the destruction hooks of an object and its subtree and adds them to `doomed`. Nothing is
// freed yet, so an object a hook creates can never be handed a dying object's address.
void World::Dismantle(SceneObject& object, std::vector<SceneObject*>& doomed) {
    const size_t first = doomed.size();
    object.freeing = true;
    doomed.push_back(&object);
    for (size_t i = first; i < doomed.size(); ++i)
        for (auto* child : doomed[i]->transform.children)
            if (!child->owner->freeing) {
                child->owner->freeing = true;
                doomed.push_back(child->owner);
            }
    // Copies: a hook may add a component to a dying object.
    std::vector<Component*> comps;
    for (size_t i = first; i < doomed.size(); ++i) {
        SceneObject* o = doomed[i];
        o->destroyPending = true;
        StopRoutinesOf(*o);
        for (auto& c : o->components) comps.push_back(c.get());
    }
    for (auto* c : comps) {
        c->destroyPending = true;
        if (c->enableDelivered) {
            c->enableDelivered = false;
            c->OnDisable();
        }
    }
    for (auto* c : comps)
        if (c->created) c->OnDestroy();
}

// Frees what Dismantle gathered with one sweep of the roots and of each surviving parent, so
// destroying a whole scene costs linear time.
void World::FreeObjects(const std::vector<SceneObject*>& doomed) {
    if (doomed.empty()) return;
    std::vector<Transform*> parents;
    bool anyRoot = false;
    for (auto* o : doomed) {
        Transform* parent = o->transform.parent;
        if (!parent) anyRoot = true;
        else if (!parent->owner->freeing) parents.push_back(parent);
        // A child a hook attached to a dying object goes with the next pass.
        for (auto* child : o->transform.children)
            if (!child->owner->freeing) {
                child->parent = nullptr;
                roots.push_back(child->owner);
                DestroyLater(*child->owner, 0);
            }
    }
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (auto* p : parents) std::erase_if(p->children, [](Transform* t) { return t->owner->freeing; });
    if (anyRoot) std::erase_if(roots, [](SceneObject* o) { return o->freeing; });
    for (auto* o : doomed) {
        IndexRemove(byName, o->objectName, o);
        IndexRemove(byTag, o->objectTag, o);
        o->transform.children.clear();
        o->transform.parent = nullptr;
    }
    for (auto* o : doomed) objects.erase(o);
    orderDirty = true;
}

// ---------------------------------------------------------------------------------------------
// Scenes

bool World::RequestLoad(const std::string& name) {
    if (!SceneCatalogue::Has(name)) {
        Log::Error("LoadScene: no scene named \"{}\" in the catalogue", name);
        return false;
    }
    pendingScene = name;
    return true;
}

std::shared_ptr<AsyncOperation> World::RequestLoadAsync(const std::string& name, int priority) {
    if (!SceneCatalogue::Has(name)) {
        Log::Error("LoadSceneAsync: no scene named \"{}\" in the catalogue", name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->priority = priority;
    asyncLoads.push_back(op);
    std::stable_sort(asyncLoads.begin(), asyncLoads.end(), [](auto& a, auto& b) { return a->priority > b->priority; });
    return op;
}

void World::ProcessSceneLoad() {
    if (!pendingScene.empty()) {
        std::string name = std::move(pendingScene);
        pendingScene.clear();
        SwitchScene(name);
        return;
    }
    if (asyncLoads.empty()) return;
    // The highest priority load advances; it switches once it is complete and allowed to.
    auto op = asyncLoads.front();
    op->progress = std::min(0.9f, op->progress + 0.3f);
    if (op->progress >= 0.9f && op->allowSceneActivation) {
        asyncLoads.erase(asyncLoads.begin());
        SwitchScene(op->sceneName);
        op->progress = 1;
        op->isDone = true;
    }
}

void World::SwitchScene(const std::string& name) {
    const auto* builder = SceneCatalogue::Get(name);
    if (!builder) return;
    auto rootsNow = roots;
    for (auto* o : rootsNow)
        if (!o->persistent && !o->destroyPending) DestroyLater(*o, 0);
    ProcessDestroys();
    // Timed destroys of objects that survived the load (persistent ones) still happen.
    std::erase_if(delayedDestroys, [](const DelayedDestroy& d) { return !d.object; });
    activeScene = name;
    Log::Info("Scene \"{}\" loaded", name);
    BeginConstruction();
    (*builder)();
    EndConstruction();
    for (auto& s : systems) s->OnSceneLoaded();
}

bool World::LoadSceneNow(const std::string& name) {
    // Switching inside a frame would free objects the running phase still walks.
    if (phase != FramePhase::Idle) return RequestLoad(name);
    if (!SceneCatalogue::Has(name)) {
        Log::Error("LoadScene: no scene named \"{}\" in the catalogue", name);
        return false;
    }
    SwitchScene(name);
    return true;
}
