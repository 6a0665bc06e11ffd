// Lifecycle hooks and the frame order of engine/frame.h, read from a journal of calls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/harness.h"
#include "engine/time.h"
#include "tests/engine/recorder.h"

using ::testing::ElementsAre;

namespace {

// A coroutine that writes one entry after each of its two wake-ups, which places both resume
// points among the hooks. It writes nothing before its first co_await, so starting it leaves the
// journal as it was. It keeps a bare pointer, so the journal must outlive the routine.
Routine NoteEachFrame(Journal* journal) {
    for (;;) {
        co_await NextFrame{};
        journal->push_back("routine.NextFrame");
        co_await EndOfFrame{};
        journal->push_back("routine.EndOfFrame");
    }
}

// Destroys its object and asks for a scene load from its Update when told to.
class Quitter : public Recorder {
public:
    using Recorder::Recorder;
    bool leaveNow = false;
    void Update() override {
        Recorder::Update();
        if (!leaveNow) return;
        // Neither request acts here: the journal shows OnDisable, OnDestroy and the scene build
        // only after the EndOfFrame entry. That is why the object can still ask for a scene load
        // after destroying itself.
        Destroy(sceneObject());
        SceneManager::LoadScene("Lifecycle Next");
    }
};

class Early : public Recorder {
public:
    using Recorder::Recorder;
    // Sorts ahead of components that leave ExecutionOrder alone, whatever their place in the tree;
    // Late below sorts behind them the same way.
    int ExecutionOrder() const override { return -10; }
};

class Late : public Recorder {
public:
    using Recorder::Recorder;
    int ExecutionOrder() const override { return 10; }
};

// Adds a new object with a recorder from its Start.
class Spawner : public Recorder {
public:
    using Recorder::Recorder;
    void Start() override {
        Recorder::Start();
        // OnCreate and OnEnable of the new recorder run inside AddComponent, so they land right
        // behind spawner.Start. Its own Start waits its turn behind those already due.
        SceneObject::Create("Spawned").AddComponent<Recorder>(*journal, "new");
    }
};

// Adds a new object with a recorder from its Update.
class UpdateSpawner : public Recorder {
public:
    using Recorder::Recorder;
    void Update() override {
        Recorder::Update();
        if (!spawned) SceneObject::Create("Late Arrival").AddComponent<Recorder>(*journal, "new");
        spawned = true;
    }
    bool spawned = false;
};

// Looks at the rest of its tree from OnCreate: it must already be there.
class TreeChecker : public Recorder {
public:
    using Recorder::Recorder;
    void OnCreate() override {
        Recorder::OnCreate();
        bool child = transform().Find("Child") != nullptr;
        // The short-circuit keeps a missing child from being dereferenced. A child that exists
        // without its Recorder also reads as "no", so components are checked as well as objects.
        bool childComponent = child && transform().Find("Child")->sceneObject().GetComponent<Recorder>() != nullptr;
        bool sibling = SceneObject::Find("Built Later") != nullptr;
        Note(std::string("sees child ") + (childComponent ? "yes" : "no") + ", later object " + (sibling ? "yes" : "no"));
    }
};

class Lifecycle : public ::testing::Test {
protected:
    // Declared first so it outlives the world, whose teardown still delivers OnDestroy.
    Journal journal;
    Harness h;
};

TEST_F(Lifecycle, OneFrameRunsEveryPhaseInOrder) {
    SceneCatalogue::Register("Lifecycle Next", [this] { journal.push_back("scene.Build"); });
    h.world().AddSystem<RecordingSystem>(journal);
    auto& obj = SceneObject::Create("A");
    auto& a = obj.AddComponent<Quitter>(journal, "A");
    a.StartRoutine(NoteEachFrame(&journal));
    // No frame has run yet: on an active object AddComponent alone gives OnCreate and OnEnable,
    // while Start waits for the frame.
    EXPECT_THAT(journal, ElementsAre("A.OnCreate", "A.OnEnable"));

    // 20 ms: exactly one physics step in the frame.
    journal.clear();
    h.world().Frame(20000);
    EXPECT_THAT(journal, ElementsAre("sys.PollEvents", "A.Start", "A.FixedUpdate", "sys.FixedStep", "sys.TouchDispatch", "A.Update",
                                     "routine.NextFrame", "sys.Animate", "A.LateUpdate", "routine.EndOfFrame", "sys.EndFrame"));

    // Destruction and the scene load come at the end, after the end-of-frame routines.
    journal.clear();
    a.leaveNow = true;
    h.world().Frame(20000);
    // A.Start is absent because it ran in the first frame and is not repeated. OnDestroy comes
    // before scene.Build, so the old object has been told to go before the new scene's code runs.
    EXPECT_THAT(journal, ElementsAre("sys.PollEvents", "A.FixedUpdate", "sys.FixedStep", "sys.TouchDispatch", "A.Update",
                                     "routine.NextFrame", "sys.Animate", "A.LateUpdate", "routine.EndOfFrame", "A.OnDisable", "A.OnDestroy",
                                     "scene.Build", "sys.EndFrame"));
    EXPECT_EQ(SceneObject::Find("A"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Lifecycle Next");
}

// The root's component is added before the child exists, so running OnCreate inside AddComponent,
// as happens outside a template, would report "sees child no". The held hooks then run object by
// object: the root gets OnCreate and OnEnable before the child gets its OnCreate.
TEST_F(Lifecycle, OnCreateWaitsUntilTheTemplateIsBuilt) {
    Prefab prefab{"Van", [this](SceneObject& root) {
                      root.AddComponent<TreeChecker>(journal, "root");
                      SceneObject::Create("Child", root).AddComponent<Recorder>(journal, "child");
                  }};
    Instantiate(prefab);
    EXPECT_THAT(journal,
                ElementsAre("root.OnCreate", "root.sees child yes, later object no", "root.OnEnable", "child.OnCreate", "child.OnEnable"));
}

TEST_F(Lifecycle, OnCreateWaitsUntilTheSceneIsBuilt) {
    SceneCatalogue::Register("Lifecycle Scene", [this] {
        SceneObject::Create("First").AddComponent<TreeChecker>(journal, "first");
        SceneObject::Create("Built Later").AddComponent<Recorder>(journal, "later");
    });
    ASSERT_TRUE(h.LoadScene("Lifecycle Scene"));
    EXPECT_THAT(journal, ElementsAre("first.OnCreate", "first.sees child no, later object yes", "first.OnEnable", "later.OnCreate",
                                     "later.OnEnable"));
}

TEST_F(Lifecycle, InactiveObjectIsCreatedWhenFirstActivated) {
    Prefab prefab{"Panel", [this](SceneObject& root) {
                      root.AddComponent<Recorder>(journal, "panel");
                      // Switched off while the template is still being built, so the object has
                      // never been active and even OnCreate is withheld.
                      root.SetActive(false);
                  }};
    auto& panel = Instantiate(prefab);
    h.Step(2);
    EXPECT_TRUE(journal.empty());
    panel.SetActive(true);
    h.Step();
    // FixedUpdate is filtered out because a harness step may or may not contain a physics step;
    // the other entries have a fixed order.
    EXPECT_THAT(Without(journal, ".FixedUpdate"),
                ElementsAre("panel.OnCreate", "panel.OnEnable", "panel.Start", "panel.Update", "panel.LateUpdate"));
}

TEST_F(Lifecycle, StartComesBeforeTheFirstUpdateOfALateComponent) {
    SceneObject::Create("Spawner").AddComponent<UpdateSpawner>(journal, "spawner");
    // Frame 1 makes the object in Update and frames 2 and 3 tick it, hence two new.Update entries
    // below.
    h.Step(3);
    Journal mine = Without(Only(journal, "new."), ".FixedUpdate");
    // Stops the test before mine.begin() + 4 could run past the end of a short journal.
    ASSERT_GE(mine.size(), 4u);
    // Made in frame 1's Update: no tick that frame, then Start before everything else.
    EXPECT_THAT(Journal(mine.begin(), mine.begin() + 4), ElementsAre("new.OnCreate", "new.OnEnable", "new.Start", "new.Update"));
    EXPECT_EQ(CountOf(journal, "new.Update"), 2);
}

// The start phase also takes in components added while it runs. The new recorder goes behind
// other.Start but still starts before the first Update, so it ticks in this same frame.
TEST_F(Lifecycle, ComponentsMadeDuringStartStartInTheSameFrame) {
    SceneObject::Create("Spawner").AddComponent<Spawner>(journal, "spawner");
    SceneObject::Create("Other").AddComponent<Recorder>(journal, "other");
    h.Step();
    EXPECT_THAT(journal, ElementsAre("spawner.OnCreate", "spawner.OnEnable", "other.OnCreate", "other.OnEnable", "spawner.Start",
                                     "new.OnCreate", "new.OnEnable", "other.Start", "new.Start", "spawner.Update", "other.Update",
                                     "new.Update", "spawner.LateUpdate", "other.LateUpdate", "new.LateUpdate"));
}

// Components are added in the order p, late, q, p1, p2, early, which differs from the expected
// one, so plain creation order cannot pass. Moving P2 to the front makes the tree read P, P2, P1,
// Q. The declared order outranks the tree: early sits on P1 yet comes first, and late was added to
// Q before q yet comes last.
TEST_F(Lifecycle, StartOrderFollowsTheTreeUnlessAnOrderIsDeclared) {
    auto& p = SceneObject::Create("P");
    auto& q = SceneObject::Create("Q");
    auto& p1 = SceneObject::Create("P1", p);  // created after Q, but comes before it in the tree
    auto& p2 = SceneObject::Create("P2", p);
    p2.transform.SetAsFirstSibling();
    p.AddComponent<Recorder>(journal, "p");
    q.AddComponent<Late>(journal, "late");
    q.AddComponent<Recorder>(journal, "q");
    p1.AddComponent<Recorder>(journal, "p1");
    p2.AddComponent<Recorder>(journal, "p2");
    p1.AddComponent<Early>(journal, "early");
    journal.clear();
    h.Step();
    Journal starts;
    for (auto& e : journal)
        if (e.ends_with(".Start")) starts.push_back(e);
    EXPECT_THAT(starts, ElementsAre("early.Start", "p.Start", "p2.Start", "p1.Start", "q.Start", "late.Start"));
    Journal updates;
    // The leading dot matters: p.FixedUpdate and p.LateUpdate end in "Update" but not in
    // ".Update", so they stay out.
    for (auto& e : journal)
        if (e.ends_with(".Update")) updates.push_back(e);
    EXPECT_THAT(updates, ElementsAre("early.Update", "p.Update", "p2.Update", "p1.Update", "q.Update", "late.Update"));
}

TEST_F(Lifecycle, EnableAndDisableFollowActiveAndEnabledFlags) {
    auto& parent = SceneObject::Create("Parent");
    auto& child = SceneObject::Create("Child", parent);
    auto& rec = child.AddComponent<Recorder>(journal, "c");
    h.Step();
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> expected;
    };
    // The cases run in order and each starts from the state the last one left. A hook is due only
    // when the combined state flips: the component's own flag together with the active flags of
    // its object and the objects above it. "activate parent while disabled" expects nothing
    // because the component's own flag is still off.
    const Case cases[] = {
        {"deactivate", [&] { child.SetActive(false); }, {"c.OnDisable"}},
        {"deactivate again", [&] { child.SetActive(false); }, {}},
        {"activate", [&] { child.SetActive(true); }, {"c.OnEnable"}},
        {"disable", [&] { rec.SetEnabled(false); }, {"c.OnDisable"}},
        {"activate parent while disabled",
         [&] {
             parent.SetActive(false);
             parent.SetActive(true);
         },
         {}},
        {"enable", [&] { rec.SetEnabled(true); }, {"c.OnEnable"}},
        {"deactivate parent", [&] { parent.SetActive(false); }, {"c.OnDisable"}},
        {"activate child under inactive parent",
         [&] {
             // The child's own flag goes off and on, but the inactive parent already keeps the
             // component off, so the combined state never changes.
             child.SetActive(false);
             child.SetActive(true);
         },
         {}},
        {"activate parent", [&] { parent.SetActive(true); }, {"c.OnEnable"}},
        {"move under an inactive parent",
         [&] {
             auto& off = SceneObject::Create("Off");
             off.SetActive(false);
             child.transform.SetParent(&off.transform);
         },
         {"c.OnDisable"}},
    };
    for (const auto& c : cases) {
        journal.clear();
        c.act();
        // Compared with no frame in between, so the hooks must have run inside the call itself.
        EXPECT_EQ(journal, c.expected) << c.what;
    }
    // Nothing was started twice, and an inactive component is not ticked.
    journal.clear();
    h.Step();
    EXPECT_TRUE(journal.empty());
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotStartedUntilEnabled) {
    auto& obj = SceneObject::Create("Obj");
    // Holds the hooks back as a scene or template build does. Without the bracket AddComponent
    // would run OnEnable before SetEnabled(false) was reached.
    h.world().BeginConstruction();
    auto& rec = obj.AddComponent<Recorder>(journal, "r");
    rec.SetEnabled(false);
    h.world().EndConstruction();
    h.Step(2);
    EXPECT_THAT(journal, ElementsAre("r.OnCreate"));
    rec.SetEnabled(true);
    h.Step();
    EXPECT_THAT(Without(journal, ".FixedUpdate"), ElementsAre("r.OnCreate", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"));
}

TEST(LifecycleFixedStep, FixedUpdateRunsPerFixedStepOfScaledTime) {
    struct Case {
        float timeScale;
        int frames;
        int64_t frameMicros;
        int fixedUpdates;
    };
    // A physics step is 20 ms of scaled time, and what is left over carries into the next frame.
    // Three frames of 10 ms make 30 ms, so one step with 10 ms left; one frame of 50 ms gives two
    // steps. The 5 s stall is cut to about 333 ms, which holds 16 whole steps.
    const Case cases[] = {
        {1.0f, 60, Harness::kFrameMicros, 50},  // 60 frames of 1/60 s: 1.00002 s
        {2.0f, 60, Harness::kFrameMicros, 100},
        {0.5f, 60, Harness::kFrameMicros, 25},
        {0.0f, 60, Harness::kFrameMicros, 0},
        {1.0f, 1, 50000, 2},  // a long frame runs several steps
        {1.0f, 3, 10000, 1},
        {1.0f, 1, 5000000, 16},  // a stall counts as a third of a second of game time
    };
    for (const auto& c : cases) {
        Journal j;  // outlives the world, whose teardown still delivers OnDestroy
        Harness local;
        SceneObject::Create("Body").AddComponent<Recorder>(j, "b");
        Time::timeScale = c.timeScale;
        for (int i = 0; i < c.frames; ++i) local.world().Frame(c.frameMicros);
        EXPECT_EQ(CountOf(j, "b.FixedUpdate"), c.fixedUpdates) << "scale " << c.timeScale << ", " << c.frames << " frames";
        // Update runs once a frame at each of these scales, even at 0 where FixedUpdate stops.
        EXPECT_EQ(CountOf(j, "b.Update"), c.frames);
    }
}

// Only the ticks a class overrides are called; overrides declared private or inherited count.
class PrivateTicks : public Component {
public:
    explicit PrivateTicks(Journal& j) : journal(&j) {}
    Journal* journal;

private:
    // C++ checks access against the static type of the call, so a call made through Component
    // reaches this override although it is private here.
    void Update() override { journal->push_back("private.Update"); }
    void LateUpdate() override { journal->push_back("private.LateUpdate"); }
};

class InheritsTicks : public Quitter {
public:
    using Quitter::Quitter;
};

TEST_F(Lifecycle, TicksReachPrivateAndInheritedOverrides) {
    auto& obj = SceneObject::Create("Obj");
    obj.AddComponent<PrivateTicks>(journal);
    obj.AddComponent<InheritsTicks>(journal, "inherits");
    journal.clear();
    h.world().Frame(20000);
    EXPECT_THAT(Without(journal, ".Start"),
                ElementsAre("inherits.FixedUpdate", "private.Update", "inherits.Update", "private.LateUpdate", "inherits.LateUpdate"));
}

TEST_F(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto& parent = SceneObject::Create("Parent");
    parent.AddComponent<Recorder>(journal, "parent");
    SceneObject::Create("Child", parent).AddComponent<Recorder>(journal, "child");
    h.Step();
    journal.clear();
    // Only the parent is named, but the child goes with it, and both still tick in the coming
    // frame.
    Destroy(parent);
    EXPECT_TRUE(journal.empty());
    h.Step();
    // Still ticked in the frame it was destroyed in; every OnDisable comes before any OnDestroy.
    EXPECT_THAT(Without(journal, ".FixedUpdate"),
                ElementsAre("parent.Update", "child.Update", "parent.LateUpdate", "child.LateUpdate", "parent.OnDisable", "child.OnDisable",
                            "parent.OnDestroy", "child.OnDestroy"));
}

TEST_F(Lifecycle, DestroyingAComponentLeavesItsObject) {
    auto& obj = SceneObject::Create("Obj");
    auto& rec = obj.AddComponent<Recorder>(journal, "r");
    obj.AddComponent<Recorder>(journal, "keep");
    h.Step();
    journal.clear();
    Destroy(rec);
    // The component leaves the lookups at once, although its OnDisable and OnDestroy wait for the
    // end of the frame. Destroying a whole object, as in the test above, keeps its components
    // ticking until then instead.
    EXPECT_EQ(obj.GetComponents<Recorder>().size(), 1u);
    h.Step();
    // A destroyed component is not ticked again; its hooks come at the end of the frame.
    EXPECT_THAT(Only(journal, "r."), ElementsAre("r.OnDisable", "r.OnDestroy"));
    EXPECT_EQ(CountOf(journal, "keep.Update"), 1);
    EXPECT_EQ(obj.Components().size(), 1u);
    EXPECT_NE(SceneObject::Find("Obj"), nullptr);
}

TEST_F(Lifecycle, PauseResumeAndQuitReachComponentsAndSaveTheStore) {
    SceneObject::Create("App").AddComponent<Recorder>(journal, "app");
    h.Step();
    journal.clear();
    // Saves are counted from this baseline: the pause adds one, the resume none and the quit a
    // second.
    int saves = h.prefs().saveCount;
    h.world().NotifyPause(true);
    EXPECT_TRUE(journal.empty());  // delivered at the start of the next frame
    h.Step();
    EXPECT_EQ(Only(journal, "app.")[0], "app.Pause");
    EXPECT_EQ(h.prefs().saveCount, saves + 1);
    journal.clear();
    h.world().NotifyPause(false);
    h.Step();
    EXPECT_EQ(Only(journal, "app.")[0], "app.Resume");
    EXPECT_EQ(h.prefs().saveCount, saves + 1);
    journal.clear();
    // No step follows: unlike pause and resume, quit is delivered inside the call.
    h.world().NotifyQuit();
    EXPECT_THAT(journal, ElementsAre("app.Quit"));
    EXPECT_EQ(h.prefs().saveCount, saves + 2);
}

}  // namespace
