/*
 * Checks which contact callbacks game code receives, in what order, and on which of the two
 * objects. Recorders on the objects write lines such as "Box collision enter Ground" into a shared
 * ContactLog, and the tests count or order those lines after letting physics run. A contact that
 * lasts gives one enter, then a stay for each later physics step, then one exit. Switching
 * something off or destroying it must end the contact cleanly, and handlers may themselves change
 * the world. The log is filled by the recorders, so they are attached before the contact under
 * test begins.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

TEST(PhysicsContacts, CollisionBeginStayEndInOrderOnBothSides) {
    Harness h;
    ContactLog log;
    auto& ground = MakeGround();
    auto& box = MakeBox("Box", {0, 1.2f});
    ground.AddComponent<ContactRecorder>(log);
    auto& rec = box.AddComponent<ContactRecorder>(log);
    ASSERT_TRUE(h.RunUntil([&] { return log.Count("Box collision enter Ground") == 1; }, 2));
    EXPECT_EQ(log.Count("Ground collision enter Box"), 1);
    // Taken right after the enter, so the later difference counts just the steps that follow it;
    // the step that brings the enter brings no stay.
    int ticksAtEnter = rec.physicsTicks;
    h.Advance(0.5f);
    // A stay on every later physics step, and never a second enter.
    EXPECT_EQ(log.Count("Box collision stay Ground"), rec.physicsTicks - ticksAtEnter);
    EXPECT_EQ(log.Count("Box collision enter Ground"), 1);
    box.transform.localPosition = {0, 6};  // game code lifts it clear
    box.GetComponent<Rigidbody2D>()->SetVelocity({});
    h.Step(3);
    ASSERT_EQ(log.Count("Box collision exit Ground"), 1);
    EXPECT_EQ(log.Count("Ground collision exit Box"), 1);
    EXPECT_LT(log.IndexOf("Box collision enter Ground"), log.IndexOf("Box collision stay Ground"));
    // Nothing may follow the exit on either side; a stay sent too late would show up here as the
    // last line.
    EXPECT_EQ(log.lines.back().find("collision exit") != std::string::npos, true);
    EXPECT_FALSE(box.GetComponent<Collider2D>()->IsTouching(*ground.GetComponent<Collider2D>()));
}

TEST(PhysicsContacts, CollisionCarriesOtherColliderPointsAndVelocity) {
    Harness h;
    auto& ground = MakeGround();
    auto& box = MakeBox("Box", {0, 3});
    struct Grab : Component {
        Collision2D first;
        bool got = false;
        void OnCollisionEnter2D(const Collision2D& c) override {
            // Keeps the first hit: another enter after a bounce would otherwise replace the impact
            // speed that the test checks.
            if (!got) {
                first = c;
                got = true;
            }
        }
    };
    auto& grab = box.AddComponent<Grab>();
    ASSERT_TRUE(h.RunUntil([&] { return grab.got; }, 2));
    // Named from the receiver's side: collider is what was hit, otherCollider is the receiver's
    // own.
    EXPECT_EQ(grab.first.collider, ground.GetComponent<Collider2D>());
    EXPECT_EQ(grab.first.otherCollider, box.GetComponent<Collider2D>());
    EXPECT_EQ(grab.first.sceneObject, &ground);
    ASSERT_GT(grab.first.contactCount(), 0);
    EXPECT_NEAR(grab.first.GetContact(0).normal.y, 1, 1e-3);  // from the ground towards the box
    EXPECT_NEAR(grab.first.GetContact(0).point.y, 0.5f, 0.05f);
    // This is the other object's velocity minus the receiver's: zero minus a negative fall speed
    // comes out positive.
    EXPECT_GT(grab.first.relativeVelocity.y, 3);  // the ground "rises" into the falling box
}

TEST(PhysicsContacts, TriggerBeginStayEveryStepEnd) {
    Harness h;
    ContactLog log;
    auto& zone = MakeGround("Zone", {0, 0}, {2, 2});
    zone.GetComponent<Collider2D>()->SetTrigger(true);
    auto& car = MakeBox("Car", {-5, 0});
    car.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    auto& rec = car.AddComponent<ContactRecorder>(log);
    zone.AddComponent<ContactRecorder>(log);
    // Lets physics see the pair apart first, so the enter comes from the move and not from the
    // starting position.
    h.Step(2);
    car.transform.localPosition = {0, 0};
    ASSERT_TRUE(h.RunUntil([&] { return log.Count("Car trigger enter Zone") == 1; }, 1));
    EXPECT_EQ(log.Count("Zone trigger enter Car"), 1);
    int ticks = rec.physicsTicks;
    h.Advance(1);
    EXPECT_EQ(log.Count("Car trigger stay Zone"), rec.physicsTicks - ticks);
    EXPECT_EQ(log.Count("Zone trigger stay Car"), rec.physicsTicks - ticks);
    // One second at 20 ms holds 50 steps, and 49 leaves room for one that falls outside the
    // window. It also stops the two equalities above from passing with zero on both sides.
    EXPECT_GE(rec.physicsTicks - ticks, 49);
    car.transform.localPosition = {5, 0};
    h.Step(3);
    EXPECT_EQ(log.Count("Car trigger exit Zone"), 1);
    EXPECT_EQ(log.Count("Zone trigger exit Car"), 1);
    EXPECT_EQ(log.Count("Car collision enter Zone"), 0);
}

// Which pairs touch: a body is needed, and triggers on kinematic bodies count.
TEST(PhysicsContacts, WhichPairsTouch) {
    enum Kind { None, Static, Kinematic, Dynamic };
    struct Case {
        Kind a;
        bool aTrigger;
        Kind b;
        bool bTrigger;
        bool touch;
    };
    // Read as a rule: at least one side needs a Kinematic or Dynamic body, and if neither is
    // Dynamic, one of the colliders must be a trigger. So a trigger without a body misses a Static
    // body but meets a Kinematic one, while two solid Kinematic bodies overlap unreported.
    for (auto c :
         {Case{None, false, None, false, false}, Case{None, true, None, false, false}, Case{None, true, Static, false, false},
          Case{None, false, Dynamic, false, true}, Case{None, true, Dynamic, false, true}, Case{None, true, Kinematic, false, true},
          Case{None, false, Kinematic, true, true}, Case{None, false, Kinematic, false, false},
          Case{Kinematic, true, Kinematic, false, true}, Case{Kinematic, false, Kinematic, false, false},
          Case{Kinematic, false, Dynamic, false, true}, Case{Dynamic, true, Dynamic, true, true}}) {
        Harness h;
        auto make = [](const char* name, Kind k, bool trigger, Vector2 at) -> Collider2D& {
            auto& o = SceneObject::Create(name);
            o.transform.localPosition = at;
            if (k != None) {
                BodyType t = k == Static ? BodyType::Static : k == Kinematic ? BodyType::Kinematic : BodyType::Dynamic;
                // No gravity, so a Dynamic body does not fall away from its partner before the
                // check.
                o.AddComponent<Rigidbody2D>({.type = t, .gravityScale = 0});
            }
            return o.AddComponent<BoxCollider2D>({.isTrigger = trigger});
        };
        Collider2D& a = make("A", c.a, c.aTrigger, {0, 0});
        Collider2D& b = make("B", c.b, c.bTrigger, {0.5f, 0});
        h.Step(3);
        // Kind and flag print as digits: "01 vs 20" is a trigger without a body against a solid
        // Kinematic one.
        EXPECT_EQ(a.IsTouching(b), c.touch) << c.a << c.aTrigger << " vs " << c.b << c.bTrigger;
        // Asked the other way round, since the answer must not depend on the order of the pair.
        EXPECT_EQ(Physics2D::IsTouching(b, a), c.touch);
    }
}

TEST(PhysicsContacts, DisablingEndsContactAtOnce) {
    // Collider switched off, body switched off, object deactivated: each delivers the exit there
    // and then, before any further physics step.
    for (int way = 0; way < 3; ++way) {
        Harness h;
        ContactLog log;
        auto& ground = MakeGround();
        auto& box = MakeBox("Box", {0, 1});
        ground.AddComponent<ContactRecorder>(log);
        box.AddComponent<ContactRecorder>(log);
        ASSERT_TRUE(h.RunUntil([&] { return log.Count("Ground collision enter Box") == 1; }, 2));
        if (way == 0) box.GetComponent<BoxCollider2D>()->SetEnabled(false);
        if (way == 1) box.GetComponent<Rigidbody2D>()->SetEnabled(false);
        if (way == 2) box.SetActive(false);
        // No step has run since the switch, so the exit must have been sent inside the call.
        EXPECT_EQ(log.Count("Ground collision exit Box"), 1) << way;
        EXPECT_EQ(log.Count("Box collision exit Ground"), way == 2 ? 0 : 1) << way;  // an inactive object hears nothing
        EXPECT_FALSE(ground.GetComponent<Collider2D>()->IsTouching(*box.GetComponent<Collider2D>()));
        size_t before = log.lines.size();
        h.Step(5);
        // The following physics steps must not report the same end a second time, nor go on
        // sending stays.
        EXPECT_EQ(log.lines.size(), before) << way;
        // Switched back on, the contact begins again.
        if (way == 0) box.GetComponent<BoxCollider2D>()->SetEnabled(true);
        if (way == 1) box.GetComponent<Rigidbody2D>()->SetEnabled(true);
        if (way == 2) box.SetActive(true);
        EXPECT_TRUE(h.RunUntil([&] { return log.Count("Ground collision enter Box") == 2; }, 2)) << way;
    }
}

TEST(PhysicsContacts, UnsimulatedBodyLeavesContacts) {
    Harness h;
    ContactLog log;
    auto& zone = MakeGround("Zone", {0, 0}, {3, 3});
    zone.GetComponent<Collider2D>()->SetTrigger(true);
    zone.AddComponent<ContactRecorder>(log);
    auto& car = MakeBox("Car", {0, 0});
    car.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    h.Step(3);
    ASSERT_EQ(log.Count("Zone trigger enter Car"), 1);
    car.GetComponent<Rigidbody2D>()->SetSimulated(false);
    EXPECT_EQ(log.Count("Zone trigger exit Car"), 1);
    // The zone still covers the origin, so the query may return it; only the car must not be
    // found.
    EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}, Layers::kAll) == car.GetComponent<Collider2D>());
}

TEST(PhysicsContacts, DestroyedInHandlerHearsNothingMore) {
    Harness h;
    ContactLog log;
    // The player collects a pickup and destroys it; the pickup's own components, and the
    // player's second component on a destroyed object, hear nothing after that.
    struct Collector : Component {
        // The object itself lasts until the end of the frame, yet contact callbacks must pass it
        // over from here on.
        void OnTriggerEnter2D(Collider2D& other) override { Destroy(other.sceneObject()); }
    };
    struct SelfDestruct : Component {
        void OnCollisionEnter2D(const Collision2D&) override { Destroy(sceneObject()); }
    };
    auto& player = MakeBox("Player", {0, 0});
    player.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    player.AddComponent<Collector>();
    player.AddComponent<ContactRecorder>(log);
    auto& pickup = MakeGround("Star", {0, 0}, {1, 1});
    pickup.GetComponent<Collider2D>()->SetTrigger(true);
    pickup.AddComponent<ContactRecorder>(log);
    h.Step(3);
    EXPECT_EQ(log.Count("Player trigger enter Star"), 1);
    EXPECT_EQ(log.Count("Star trigger stay Player"), 0);
    EXPECT_EQ(SceneObject::Find("Star"), nullptr);
    EXPECT_EQ(log.Count("Player trigger exit Star"), 1);  // it left when it went

    auto& ground = MakeGround("Floor", {0, -5});
    ground.AddComponent<ContactRecorder>(log);
    auto& crate = MakeBox("Crate", {0, -3.5f});
    // Added ahead of the recorder so that it is called first. By the recorder's turn the crate is
    // already destroyed, hence no "Crate collision enter Floor" below.
    crate.AddComponent<SelfDestruct>();
    crate.AddComponent<ContactRecorder>(log);
    ASSERT_TRUE(h.RunUntil([&] { return SceneObject::Find("Crate") == nullptr; }, 2));
    EXPECT_EQ(log.Count("Floor collision enter Crate"), 1);
    EXPECT_EQ(log.Count("Crate collision enter Floor"), 0);
    EXPECT_EQ(log.Count("Crate collision stay Floor"), 0);
    h.Step(3);
    // The floor outlives the crate and still gets its exit, so enter and exit stay paired on the
    // side that remains.
    EXPECT_EQ(log.Count("Floor collision exit Crate"), 1);
}

TEST(PhysicsContacts, HandlersMayChangeBodiesAndCreateObjects) {
    Harness h;
    // Inside Box2D's step any of this aborts the process; after it, it is ordinary game code.
    struct Freezer : Component {
        void OnCollisionEnter2D(const Collision2D& c) override {
            GetComponent<Rigidbody2D>()->SetBodyType(BodyType::Static);
            // Ends the very contact whose enter is being handled at this moment.
            c.collider->SetEnabled(false);
            auto& spawned = SceneObject::Create("Spawned");
            spawned.AddComponent<Rigidbody2D>();
            spawned.AddComponent<CircleCollider2D>();
            // The body is Static by now, so the position written here holds to the end of the test
            // and y reads 3.
            transform().localPosition = {3, 3};
        }
    };
    MakeGround();
    auto& box = MakeBox("Box", {0, 1.5f});
    box.AddComponent<Freezer>();
    h.Advance(1);
    EXPECT_EQ(box.GetComponent<Rigidbody2D>()->bodyType(), BodyType::Static);
    EXPECT_NE(SceneObject::Find("Spawned"), nullptr);
    EXPECT_FLOAT_EQ(box.transform.Position().y, 3);
}

TEST(PhysicsContacts, NoSpuriousExitWhenABodyChangesType) {
    Harness h;
    ContactLog log;
    MakeGround();
    auto& lower = MakeBox("Lower", {0, 1});
    auto& upper = MakeBox("Upper", {0, 2});
    upper.AddComponent<ContactRecorder>(log);
    // Gives both boxes time to come to rest, so later changes in the counts can be put down to the
    // type changes.
    h.Advance(1);
    ASSERT_EQ(log.Count("Upper collision enter Lower"), 1);
    // Box2D drops its contact on a type change; the pair still touches, so it only stays.
    lower.GetComponent<Rigidbody2D>()->SetBodyType(BodyType::Static);
    h.Advance(0.5f);
    lower.GetComponent<Rigidbody2D>()->SetBodyType(BodyType::Dynamic);
    h.Advance(0.5f);
    // Each type change was followed by half a second of steps, so an exit or a fresh enter that
    // came late would be counted too.
    EXPECT_EQ(log.Count("Upper collision exit Lower"), 0);
    EXPECT_EQ(log.Count("Upper collision enter Lower"), 1);
}
