// Scene objects: weak handles, templates and "(Clone)" names, look-ups by name and tag, destruction.
#include <gtest/gtest.h>

#include "engine/harness.h"
#include "engine/log.h"

namespace {

// An empty component, used where a test only needs something to find by type or to hold a handle
// to.
class Marker : public Component {};

class SceneObjects : public ::testing::Test {
protected:
    Harness h;
};

TEST_F(SceneObjects, HandlesReadEmptyOnceTheObjectIsGone) {
    auto& parent = SceneObject::Create("Parent");
    auto& child = SceneObject::Create("Child", parent);
    Ref<SceneObject> parentRef(parent), childRef(child);
    Ref<Marker> markerRef(child.AddComponent<Marker>());
    // A handle to the base type made from one to the derived type must follow the same component
    // and empty along with it.
    Ref<Component> baseRef = markerRef;
    // Only the parent is destroyed by name; the child, and the component on the child, have to go
    // with it.
    Destroy(parent);
    // Deferred: the objects are still there for the rest of the frame.
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(markerRef);
    h.Step();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(markerRef);
    EXPECT_FALSE(baseRef);
    // The pointer behind the handle reads null as well, not just the truth test, so a stale
    // address cannot leak out.
    EXPECT_EQ(childRef.get(), nullptr);
}

TEST_F(SceneObjects, HandleToADestroyedComponentReadsEmptyWhileItsObjectStays) {
    auto& obj = SceneObject::Create("Obj");
    Ref<Marker> marker(obj.AddComponent<Marker>());
    Destroy(*marker);
    h.Step();
    EXPECT_FALSE(marker);
    EXPECT_EQ(obj.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(SceneObject::Find("Obj"), &obj);
}

TEST_F(SceneObjects, InstantiateNamesTheCopyAfterTheTemplate) {
    // The builder receives a root that already exists and fills it in. It runs once per copy, so
    // each copy has its own marker and wheel.
    Prefab car{"Car", [](SceneObject& root) {
                   root.AddComponent<Marker>();
                   SceneObject::Create("Wheel", root);
               }};
    auto& parent = SceneObject::Create("Road 1");
    parent.transform.localPosition = {10, 0, 0};
    auto& first = Instantiate(car, {1, 2, 0}, 90);
    auto& second = Instantiate(car, &parent.transform, {3, 4, 0});
    EXPECT_EQ(first.name(), "Car(Clone)");
    EXPECT_EQ(second.name(), "Car(Clone)");
    EXPECT_NE(&first, &second);
    EXPECT_NE(first.GetComponent<Marker>(), nullptr);
    ASSERT_NE(first.transform.Find("Wheel"), nullptr);  // children keep their own names
    EXPECT_FLOAT_EQ(first.transform.Position().x, 1);
    EXPECT_FLOAT_EQ(first.transform.Rotation(), 90);
    EXPECT_EQ(second.transform.Parent(), &parent.transform);
    EXPECT_FLOAT_EQ(second.transform.Position().x, 3);  // the position is in the world
    // The parent sits at x = 10 and is not turned or scaled, so world x 3 becomes local 3 - 10 =
    // -7.
    EXPECT_FLOAT_EQ(second.transform.localPosition.x, -7);
    auto& third = Instantiate(car, &parent.transform);  // no position: at the parent's origin
    EXPECT_FLOAT_EQ(third.transform.Position().x, 10);
    EXPECT_FLOAT_EQ(third.transform.localPosition.x, 0);
    // Three copies share this name by now; the one created first answers.
    EXPECT_EQ(SceneObject::Find("Car(Clone)"), &first);
    EXPECT_EQ(SceneObject::Find("Car"), nullptr);  // exact names only
}

TEST_F(SceneObjects, InstantiatingATemplateWithoutABuilderLogsAndGivesAnEmptyCopy) {
    ScopedLogCapture log;
    // The result is a reference, so callers have no null to check for: even without a builder they
    // get a named object, just with nothing on it.
    auto& copy = Instantiate(Prefab{"Ghost", nullptr});
    EXPECT_EQ(copy.name(), "Ghost(Clone)");
    EXPECT_TRUE(log->Contains("Ghost", LogLevel::Error));
}

TEST_F(SceneObjects, FindFollowsRenameActivationAndDestruction) {
    auto& holder = SceneObject::Create("Holder");
    auto& thief = SceneObject::Create("Thief", holder);
    struct Case {
        const char* what;
        std::function<void()> act;
        const char* name;
        SceneObject* expected;
    };
    // The rows form one story and must run in this order, as each starts from the state the row
    // before left. A row with an empty action looks again, under another name, at what the
    // previous row did. After the "destroyed" row the object is no longer found though it is freed
    // only at the end of the frame, and after the "after the frame" row the reference to it is
    // dead, so later rows must not use it.
    const Case cases[] = {
        {"created", [] {}, "Thief", &thief},
        {"exact name only", [] {}, "thief", nullptr},
        {"renamed: old name", [&] { thief.SetName("Caught"); }, "Thief", nullptr},
        {"renamed: new name", [] {}, "Caught", &thief},
        {"renamed back", [&] { thief.SetName("Thief"); }, "Thief", &thief},
        {"deactivated", [&] { thief.SetActive(false); }, "Thief", nullptr},
        {"reactivated", [&] { thief.SetActive(true); }, "Thief", &thief},
        {"parent deactivated", [&] { holder.SetActive(false); }, "Thief", nullptr},
        {"parent reactivated", [&] { holder.SetActive(true); }, "Thief", &thief},
        {"destroyed", [&] { Destroy(thief); }, "Thief", nullptr},
        {"after the frame", [&] { h.Step(); }, "Thief", nullptr},
        {"parent still there", [] {}, "Holder", &holder},
    };
    for (const auto& c : cases) {
        c.act();
        EXPECT_EQ(SceneObject::Find(c.name), c.expected) << c.what;
    }
}

TEST_F(SceneObjects, FindAnswersTheFirstActiveOfSeveralWithOneName) {
    auto& a = SceneObject::Create("Twin");
    auto& b = SceneObject::Create("Twin");
    auto& c = SceneObject::Create("Someone");
    EXPECT_EQ(SceneObject::Find("Twin"), &a);
    a.SetActive(false);
    EXPECT_EQ(SceneObject::Find("Twin"), &b);
    // The third object takes the name while the second still answers to it, so it is found only
    // once the second is switched off.
    c.SetName("Twin");
    b.SetActive(false);
    EXPECT_EQ(SceneObject::Find("Twin"), &c);
    a.SetActive(true);
    EXPECT_EQ(SceneObject::Find("Twin"), &a);  // creation order, not rename order
}

TEST_F(SceneObjects, FindWithTagFollowsTagActivationAndDestruction) {
    auto& a = SceneObject::Create("A");
    auto& b = SceneObject::Create("B");
    EXPECT_EQ(SceneObject::FindWithTag("Player"), nullptr);
    // New objects carry the tag "Untagged" from the start, and of the two the first created
    // answers.
    EXPECT_EQ(SceneObject::FindWithTag("Untagged"), &a);
    // The second object is tagged first on purpose: the checks below still expect the first, so
    // creation order decides and not tagging order.
    b.SetTag("Player");
    a.SetTag("Player");
    EXPECT_TRUE(a.CompareTag("Player"));
    EXPECT_EQ(SceneObject::FindWithTag("Player"), &a);
    EXPECT_EQ(SceneObject::FindAllWithTag("Player").size(), 2u);
    a.SetActive(false);
    EXPECT_EQ(SceneObject::FindWithTag("Player"), &b);
    EXPECT_EQ(SceneObject::FindAllWithTag("Player").size(), 1u);
    Destroy(b);
    // One holder of the tag is inactive and the other is marked for destruction in this very
    // frame; neither is found, without waiting for a step.
    EXPECT_EQ(SceneObject::FindWithTag("Player"), nullptr);
    // Switched on before the new tag is given, so the next look-up for "Player" fails because of
    // the tag and not because the object is inactive.
    a.SetActive(true);
    a.SetTag("Enemy");
    EXPECT_EQ(SceneObject::FindWithTag("Player"), nullptr);
    EXPECT_EQ(SceneObject::FindWithTag("Enemy"), &a);
}

TEST_F(SceneObjects, DestroyAfterADelayWaitsThatLongInGameTime) {
    Ref<SceneObject> obj(SceneObject::Create("Smoke"));
    Destroy(*obj, 0.5f);
    h.Step(29);  // 29 frames: 0.48 s
    EXPECT_TRUE(obj);
    // The thirtieth frame brings the clock to 30 x 16667 = 500010 microseconds, just past the half
    // second.
    h.Step();
    EXPECT_FALSE(obj);
}

TEST_F(SceneObjects, ObjectCountFallsBackAfterTemplatesAreDestroyed) {
    Prefab crate{"Crate", [](SceneObject& root) { SceneObject::Create("Lid", root).AddComponent<Marker>(); }};
    int before = h.world().ObjectCount();
    for (int i = 0; i < 50; ++i) Destroy(Instantiate(crate));
    // Each crate is two objects, root and lid, so 50 crates add 100. Destroyed objects still count
    // until the frame ends.
    EXPECT_EQ(h.world().ObjectCount(), before + 100);
    h.Step();
    EXPECT_EQ(h.world().ObjectCount(), before);
    EXPECT_EQ(SceneObject::Find("Crate(Clone)"), nullptr);
    EXPECT_EQ(SceneObject::Find("Lid"), nullptr);
}

// Hooks that build on a dying object: what they add goes too, and nothing dangles.
class LeavesDebris : public Component {
public:
    // Adds three things while its object is being destroyed: a child, a component, and an object
    // at the root. The first two belong to the dying object and share its end; the last has no tie
    // to it and stays.
    void OnDestroy() override {
        SceneObject::Create("Debris", sceneObject());
        sceneObject().AddComponent<Marker>();
        SceneObject::Create("Survivor");
    }
};

TEST_F(SceneObjects, ObjectsMadeOnADyingObjectByItsHooksGoWithIt) {
    auto& parent = SceneObject::Create("Parent");
    auto& wreck = SceneObject::Create("Wreck", parent);
    wreck.AddComponent<LeavesDebris>();
    Destroy(wreck);
    // One frame must clear both the wreck and what its hook hangs on it; leftovers for a second
    // frame would show in the checks below.
    h.Step();
    EXPECT_EQ(SceneObject::Find("Wreck"), nullptr);
    EXPECT_EQ(SceneObject::Find("Debris"), nullptr);
    EXPECT_NE(SceneObject::Find("Survivor"), nullptr);
    EXPECT_EQ(parent.transform.ChildCount(), 0);
    // What remains is the parent and the survivor. A debris object that was merely unreachable by
    // name would raise this count.
    EXPECT_EQ(h.world().ObjectCount(), 2);
}

TEST_F(SceneObjects, ComponentsAreFoundByTypeIncludingBaseTypes) {
    // Adds nothing to its base, so a request for the base type can succeed only by looking at
    // inheritance.
    class Special : public Marker {};
    auto& root = SceneObject::Create("Root");
    auto& child = SceneObject::Create("Child", root);
    auto& special = child.AddComponent<Special>();
    EXPECT_EQ(child.GetComponent<Marker>(), &special);
    EXPECT_EQ(root.GetComponentInChildren<Special>(), &special);
    // The search upwards begins at the component's own object, so it finds itself before any
    // parent.
    EXPECT_EQ(special.GetComponentInParent<Special>(), &special);
    EXPECT_EQ(root.GetComponent<Marker>(), nullptr);
    child.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    // Passing true includes inactive children, which the same call skips by default.
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &special);
}

}  // namespace
