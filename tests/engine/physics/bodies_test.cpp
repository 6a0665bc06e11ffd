/*
 * Checks how rigid bodies and colliders behave when game code moves, freezes, rescales, switches
 * or misconfigures them. Each test first builds its own Harness, since the objects it makes live
 * in that world, then places them through their transforms and lets time run. Data flows both
 * ways: a written transform is picked up by the body, and the body's motion comes back through the
 * transform. Results are read from transforms, velocities, point queries, contact records and
 * captured log lines.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

TEST(PhysicsBodies, StaticToDynamicAndBack) {
    Harness h;
    auto& sweet = MakeBox("Sweet", {0, 5});
    auto* rb = sweet.GetComponent<Rigidbody2D>();
    h.Advance(0.3f);
    float y1 = sweet.transform.Position().y;
    EXPECT_LT(y1, 4.8f);  // falling
    rb->SetBodyType(BodyType::Static);
    EXPECT_EQ(rb->velocity().y, 0);
    h.Advance(0.5f);
    EXPECT_FLOAT_EQ(sweet.transform.Position().y, y1);  // resting
    // Game code snaps a resting sweet; the body follows.
    sweet.transform.localPosition = {0, 2};
    // The query reads the physics world and not the transform, so a hit at the new place shows
    // that the body itself has followed.
    h.Step(2);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 2}), sweet.GetComponent<Collider2D>());
    rb->SetBodyType(BodyType::Dynamic);
    h.Advance(0.3f);
    EXPECT_LT(sweet.transform.Position().y, 1.8f);  // falling again
    // Switching every frame never trips Box2D.
    for (int i = 0; i < 30; ++i) {
        // Even i gives Dynamic and odd i gives Static, so the type keeps flipping. There is
        // nothing to compare: a failed check inside Box2D aborts the process, so reaching the end
        // is the pass.
        rb->SetBodyType(i % 2 ? BodyType::Static : BodyType::Dynamic);
        h.Step();
    }
}

TEST(PhysicsBodies, FreezePositionXAndRotation) {
    Harness h;
    auto& runner = SceneObject::Create("Runner");
    runner.transform.localPosition = {0, 3};
    auto& rb = runner.AddComponent<Rigidbody2D>({.type = BodyType::Dynamic, .freezePositionX = true, .freezeRotation = true});
    runner.AddComponent<BoxCollider2D>();
    // A slope and a sideways push would both move and turn it.
    auto& slope = MakeGround("Slope", {0, 0}, {10, 1});
    slope.transform.localRotation = 20;
    rb.SetVelocity({5, 0});
    h.Advance(1.5f);
    EXPECT_FLOAT_EQ(runner.transform.Position().x, 0);
    EXPECT_LT(runner.transform.Position().y, 2);
    EXPECT_FLOAT_EQ(runner.transform.Rotation(), 0);
    // A dash freezes all movement; afterwards the old constraints return and it falls again.
    rb.SetConstraints(true, true, true);
    runner.transform.localPosition = {0, 4};
    h.Advance(0.5f);
    EXPECT_FLOAT_EQ(runner.transform.Position().y, 4);
    rb.SetConstraints(true, false, true);
    h.Advance(0.5f);
    EXPECT_LT(runner.transform.Position().y, 4);
}

TEST(PhysicsBodies, ABodyWithItsColliderSwitchedOffStillFalls) {
    Harness h;
    auto& box = MakeBox("Runner", {0, 5});
    // Box2D works out mass from a body's shapes, and this body now has none switched on. Its mass
    // must still read 1, and gravity must still turn a speed of 5 upwards into more than 4
    // downwards within the second.
    box.GetComponent<BoxCollider2D>()->SetEnabled(false);
    box.GetComponent<Rigidbody2D>()->SetVelocity({0, 5});
    h.Advance(1);
    EXPECT_LT(box.GetComponent<Rigidbody2D>()->velocity().y, -4);
    EXPECT_FLOAT_EQ(box.GetComponent<Rigidbody2D>()->mass(), 1);
}

TEST(PhysicsBodies, DefsVelocityKinematicMoveAndScale) {
    Harness h;
    auto& o = SceneObject::Create("Car");
    auto& rb = o.AddComponent<Rigidbody2D>({.type = BodyType::Kinematic});
    o.AddComponent<CircleCollider2D>({.radius = 0.5f});
    rb.MovePosition({1, 0});
    h.Step(2);
    EXPECT_NEAR(o.transform.Position().x, 1, 1e-4);
    EXPECT_EQ(rb.velocity().x, 0);  // the move lasted one step
    rb.SetVelocity({2, 0});
    h.Advance(1);
    EXPECT_NEAR(o.transform.Position().x, 3, 0.1);
    EXPECT_EQ(rb.gravityScale(), 1);
    // Scale applies to the shape: a 0.5 circle at scale 2 reaches 1 unit.
    rb.SetVelocity({});
    o.transform.localPosition = {0, 0};
    o.transform.localScale = {2, 2, 1};
    // Pushes the new position and scale to the physics world without a step; the queries below
    // would otherwise depend on the old shape.
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0}), o.GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({1.1f, 0}), nullptr);
}

TEST(PhysicsBodies, ChildColliderJoinsParentBodyAndColliderWithoutBodyIsStatic) {
    Harness h;
    auto& car = SceneObject::Create("Car");
    car.transform.localPosition = {0, 5};
    car.AddComponent<Rigidbody2D>();
    auto& nose = SceneObject::Create("Nose", car);
    nose.transform.localPosition = {1, 0};
    auto& noseCollider = nose.AddComponent<BoxCollider2D>({.isTrigger = true});
    auto& sign = MakeGround("Sign", {5, 5}, {1, 1});
    ContactLog log;
    car.AddComponent<ContactRecorder>(log);
    nose.AddComponent<ContactRecorder>(log);
    // Placed where the nose is, at (0, 5) plus (1, 0), so the trigger is entered at the start and
    // left as the car falls away.
    auto& cone = MakeGround("Cone", {1, 5}, {0.5f, 0.5f});
    EXPECT_EQ(noseCollider.attachedRigidbody(), car.GetComponent<Rigidbody2D>());
    EXPECT_EQ(sign.GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
    h.Advance(0.5f);
    EXPECT_LT(car.transform.Position().y, 4.5f);
    Vector2 nosePos = nose.transform.Position();
    EXPECT_EQ(Physics2D::OverlapPoint(nosePos), &noseCollider);  // carried along by the body
    EXPECT_FLOAT_EQ(sign.transform.Position().y, 5);
    // The nose's trigger contact reaches its own object and the body's object.
    EXPECT_EQ(log.Count("Nose trigger enter Cone"), 1);
    EXPECT_EQ(log.Count("Car trigger enter Cone"), 1);
    EXPECT_EQ(log.Count("Car trigger exit Cone"), 1);
    (void)cone;
}

TEST(PhysicsBodies, DegenerateShapesAreRefusedWithALogLine) {
    Harness h;
    ScopedLogCapture logs;
    auto& flat = SceneObject::Create("Flat");
    flat.AddComponent<PolygonCollider2D>({.points = {{0, 0}, {1, 0}, {2, 0}}});
    auto& zero = SceneObject::Create("Zero");
    zero.AddComponent<BoxCollider2D>({.size = {0, 1}});
    // A concave outline splits into triangles and still answers points inside and out.
    auto& ell = SceneObject::Create("Ell");
    ell.transform.localPosition = {10, 0};
    auto& l = ell.AddComponent<PolygonCollider2D>({.points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}});
    h.Step(2);
    EXPECT_TRUE(logs->Contains("\"Flat\"", LogLevel::Warning));
    EXPECT_TRUE(logs->Contains("\"Zero\"", LogLevel::Warning));
    EXPECT_FALSE(flat.GetComponent<Collider2D>()->IsLive());
    // These are world points, so take off the offset of 10: local (0.5, 1.5) lies in the upright
    // arm of the L, local (1.5, 1.5) in its notch.
    EXPECT_TRUE(l.OverlapPoint({10.5f, 1.5f}));
    EXPECT_FALSE(l.OverlapPoint({11.5f, 1.5f}));
}

// Box2D aborts on numbers it cannot bound; they are refused with a line saying so.
TEST(PhysicsBodies, BadNumbersAreRefusedWithALogLine) {
    Harness h;
    ScopedLogCapture logs;
    auto& box = MakeBox("Box", {0, 0});
    auto* rb = box.GetComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({NAN, 0});
    rb->AddForce({0, INFINITY});
    rb->SetMass(-1);
    EXPECT_TRUE(logs->Contains("Rigidbody2D: velocity (nan, 0) on \"Box\" refused", LogLevel::Error));
    // One line each for velocity, force and mass. The mass check further down shows that the
    // refused -1 left the old value in place.
    EXPECT_EQ(logs->Count("\"Box\""), 3);
    box.transform.localPosition = {INFINITY, 0};
    h.Step(6);
    EXPECT_EQ(logs->Count("\"Box\" was moved to (inf, 0)"), 1);  // once, not every step
    box.transform.localPosition = {2, 0};
    h.Step(2);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), box.GetComponent<Collider2D>());
    EXPECT_EQ(rb->mass(), 1);
    auto& far = SceneObject::Create("Far");
    // Finite, but still too far out to be accepted; the error is logged when the collider is
    // added, before any step.
    far.transform.localPosition = {1e9f, 0};
    far.AddComponent<CircleCollider2D>();
    EXPECT_TRUE(logs->Contains("\"Far\" is at", LogLevel::Error));
    // Near 1000 neighbouring floats lie about 0.00006 apart, so adding 0.0000001 gives 1000 again
    // and the ray has no length.
    EXPECT_FALSE(Physics2D::Raycast({1000, 0}, {1, 0}, 1e-7f));
    EXPECT_TRUE(logs->Contains("too short or too far out", LogLevel::Warning));
}
