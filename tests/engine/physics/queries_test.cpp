/*
 * Checks raycasts, overlap queries, touch state and pointer picking against small scenes of boxes.
 * Each test opens a Harness before making objects, then queries through static Physics2D functions
 * that take no world argument. Boxes are centred on their position, so a one-unit post at x 3
 * covers 2.5 to 3.5, and the expected distances follow from that. Only the touch checks step the
 * simulation; the other queries must answer straight from the scene as built. Static query flags
 * changed by a test are put back within it.
 */
#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/pointer_hit.h"
#include "engine/screen.h"
#include "tests/engine/physics/physics_fixture.h"

namespace {
// A one-unit square collider without a body. Layer and trigger state are set after creation, so
// queries must honour the changed values.
SceneObject& Post(const char* name, float x, const char* layer = "Default", bool trigger = false) {
    auto& o = MakeGround(name, {x, 0}, {1, 1});
    o.SetLayer(Layers::NameToLayer(layer));
    o.GetComponent<Collider2D>()->SetTrigger(trigger);
    return o;
}
}  // namespace

TEST(PhysicsQueries, RaycastFirstHitAndMiss) {
    Harness h;
    auto& post = Post("Post", 3);
    auto hit = Physics2D::Raycast({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.sceneObject(), &post);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4);
    // The fraction is the distance over the ray's length: 2.5 / 10 = 0.25.
    EXPECT_NEAR(hit.fraction, 0.25f, 1e-4);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2));    // too short
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 10));  // other way
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {5, 0}, 10));    // direction need not be unit
}

TEST(PhysicsQueries, RayStartingInsideReportsItAtDistanceZero) {
    Harness h;
    auto& inner = Post("Inner", 0);
    auto& next = Post("Next", 3);
    auto hit = Physics2D::Raycast({0.2f, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.sceneObject(), &inner);
    EXPECT_EQ(hit.distance, 0);
    EXPECT_EQ(hit.fraction, 0);
    EXPECT_EQ(hit.point, Vector2(0.2f, 0));
    // There is no entry face for a ray that starts inside, so the expected normal is the ray's
    // direction reversed.
    EXPECT_EQ(hit.normal, Vector2(-1, 0));
    auto all = Physics2D::RaycastAll({0.2f, 0}, {1, 0}, 10);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].sceneObject(), &inner);
    EXPECT_EQ(all[1].sceneObject(), &next);
    // With the flag off, the collider around the origin is skipped and the ray goes on to the next
    // post. The check in between is an EXPECT, which does not leave the test on failure, so the
    // static flag is still restored.
    Physics2D::queriesStartInColliders = false;
    EXPECT_EQ(Physics2D::Raycast({0.2f, 0}, {1, 0}, 10).sceneObject(), &next);
    Physics2D::queriesStartInColliders = true;
}

TEST(PhysicsQueries, RaycastAllNearestFirstWithLayerAndTriggerFilters) {
    Harness h;
    // Made out of order so the answer's order is the distance, not creation.
    auto& far = Post("Far", 6, "Sweets");
    auto& near = Post("Near", 2, "Sweets");
    auto& mid = Post("Mid", 4, "Ground");
    auto& ghost = Post("Ghost", 5, "Sweets", true);
    auto names = [](const std::vector<RaycastHit2D>& hits) {
        std::string s;
        for (auto& hit : hits) s += hit.sceneObject()->name() + " ";
        return s;
    };
    // The near faces lie at 1.5, 3.5, 4.5 and 5.5. The trigger is listed too, as triggers count by
    // default.
    EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0}, 10)), "Near Mid Ghost Far ");
    uint32_t sweets = Layers::GetMask({"Sweets"});
    EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0}, 10, sweets)), "Near Ghost Far ");
    // The argument leaves triggers out for this call alone; the static flag below does so for
    // calls that don't pass it.
    EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0}, 10, sweets, QueryTriggers::Ignore)), "Near Far ");
    EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0}, 10, Layers::GetMask({"Ground"}))), "Mid ");
    // Near stands in front of Mid but is on another layer, so the mask must let the ray pass
    // through it rather than stop there.
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, Layers::GetMask({"Ground"})).sceneObject(), &mid);
    Physics2D::queriesHitTriggers = false;
    // The origin 4.6 is inside Ghost, which covers 4.5 to 5.5, and just past Mid. With triggers
    // off the first hit is therefore Far; with them on it is Ghost.
    EXPECT_EQ(Physics2D::Raycast({4.6f, 0}, {1, 0}, 10).sceneObject(), &far);
    Physics2D::queriesHitTriggers = true;
    EXPECT_EQ(Physics2D::Raycast({4.6f, 0}, {1, 0}, 10).sceneObject(), &ghost);
    // A disabled collider is not there; nor is one on an inactive object.
    near.GetComponent<Collider2D>()->SetEnabled(false);
    mid.SetActive(false);
    EXPECT_EQ(names(Physics2D::RaycastAll({0, 0}, {1, 0}, 10)), "Ghost Far ");
}

// The post surrounds the origin, so a ray that was not refused would have something to hit. NaN is
// included because it compares false with everything and slips past a plain "not greater than
// zero" test.
TEST(PhysicsQueries, ZeroLengthRaysAreRefused) {
    Harness h;
    Post("Post", 0);
    ScopedLogCapture logs;
    struct Case {
        Vector2 dir;
        float distance;
    };
    for (auto c : {Case{{0, 0}, 5}, Case{{1, 0}, 0}, Case{{1, 0}, -1}, Case{{NAN, 0}, 1}}) {
        EXPECT_FALSE(Physics2D::Raycast({0, 0}, c.dir, c.distance));
        EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, c.dir, c.distance).empty());
    }
    // Four cases with two calls each give 8 messages, so both forms must log each refusal.
    EXPECT_EQ(logs->Count("Physics2D: a ray needs a direction"), 8);
}

TEST(PhysicsQueries, OverlapsAndTouching) {
    Harness h;
    auto& a = Post("A", 0);
    auto& b = Post("B", 0.5f);
    // A covers x -0.5 to 0.5 and B covers 0 to 1, so 0.25 lies in both and -0.4 only in A.
    EXPECT_EQ(Physics2D::OverlapPointAll({0.25f, 0}).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapPoint({0.25f, 0}), b.GetComponent<Collider2D>());  // the newest
    EXPECT_EQ(Physics2D::OverlapPoint({-0.4f, 0}), a.GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapPoint({5, 5}), nullptr);
    EXPECT_TRUE(a.GetComponent<Collider2D>()->OverlapPoint({-0.4f, 0.4f}));
    // Radius 1.2 around x 2 reaches back to 0.8, which meets B (edge at 1) but not A (edge at
    // 0.5). Radius 0.5 stops at 1.5 and meets neither.
    EXPECT_EQ(Physics2D::OverlapCircleAll({2, 0}, 1.2f).size(), 1u);
    EXPECT_EQ(Physics2D::OverlapCircle({2, 0}, 0.5f), nullptr);
    // Two colliders without bodies overlap but never touch.
    h.Step(3);
    EXPECT_FALSE(Physics2D::IsTouching(*a.GetComponent<Collider2D>(), *b.GetComponent<Collider2D>()));
    auto& drop = MakeBox("Item", {0, 0.2f}, BodyType::Kinematic);
    h.Step(3);
    // A kinematic item over a trigger drop zone touches it; over solid posts it does not.
    EXPECT_FALSE(drop.GetComponent<Collider2D>()->IsTouchingLayers(Layers::kAll));
    // Turning A into a trigger makes the pair count as touching, seen after further steps. The
    // collider and its body must then give the same answer.
    a.GetComponent<Collider2D>()->SetTrigger(true);
    h.Step(3);
    EXPECT_TRUE(drop.GetComponent<Collider2D>()->IsTouching(*a.GetComponent<Collider2D>()));
    EXPECT_TRUE(drop.GetComponent<Rigidbody2D>()->IsTouching(*a.GetComponent<Collider2D>()));
}

TEST(PhysicsQueries, WorldTouchAreasPickTheNearestToTheCamera) {
    Harness h;
    Screen::Set(1920, 1080);
    auto& camObj = SceneObject::Create("Main Camera");
    camObj.SetTag("MainCamera");
    camObj.transform.localPosition = {0, 0, -10};
    auto& cam = camObj.AddComponent<Camera>();
    auto& back = MakeGround("Back", {0, 0}, {2, 2});
    // MakeGround takes only x and y, so depth is set here. From the camera at z -10, Back is 11
    // away and Front, at z -1, is 9 away.
    back.transform.localPosition = {0, 0, 1};
    auto& front = MakeGround("Front", {0.5f, 0}, {2, 2});
    front.transform.localPosition = {0.5f, 0, -1};
    auto& later = MakeGround("Later", {3, 0}, {1, 1});
    MakeGround("Later2", {3, 0}, {1, 1});
    auto* sys = h.world().GetSystem<PhysicsSystem>();
    // An ASSERT, because the lines below dereference the system.
    ASSERT_NE(sys, nullptr);
    auto& providers = PointerHitProvider::All();
    ASSERT_NE(std::find(providers.begin(), providers.end(), &sys->HitProvider()), providers.end());
    PointerHitProvider& hp = sys->HitProvider();
    EXPECT_EQ(hp.HitPriority(), 100);
    // Back covers x -1 to 1 and Front -0.5 to 1.5. Both lie under 0.2, where the nearer one wins,
    // while -0.8 is over Back alone.
    EXPECT_EQ(hp.HitTest(cam.WorldToScreenPoint({0.2f, 0, 0})), &front);
    EXPECT_EQ(hp.HitTest(cam.WorldToScreenPoint({-0.8f, 0, 0})), &back);
    EXPECT_EQ(hp.HitTest(cam.WorldToScreenPoint({3, 0, 0}))->name(), "Later2");  // equal z: newest
    EXPECT_EQ(hp.HitTest(cam.WorldToScreenPoint({7, 4, 0})), nullptr);
    // A disabled touch area or an inactive object is not there; a moved one is where it went.
    front.GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(hp.HitTest(cam.WorldToScreenPoint({0.2f, 0, 0})), &back);
    // No step follows the move, so the hit test has to pick up the new transform by itself.
    later.transform.localPosition = {-3, 2, 0};
    EXPECT_EQ(hp.HitTest(cam.WorldToScreenPoint({-3, 2, 0})), &later);
}

// The forms that fill the caller's list answer what the returning forms do, clear what the list
// held, and once it has room make no allocation of their own.
TEST(PhysicsQueries, ListFormsMatchAndReuseTheirRoom) {
    Harness h;
    Post("A", 0);
    Post("B", 0.5f);
    Post("Far", 3);
    // Both lists start with five blank entries. A form that appended instead of clearing would
    // leave 8 hits after the first raycast, not 3.
    std::vector<RaycastHit2D> hits(5);
    std::vector<Collider2D*> found(5);
    auto same = [](const std::vector<RaycastHit2D>& x, const std::vector<RaycastHit2D>& y) {
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (x[i].collider != y[i].collider || x[i].distance != y[i].distance) return false;
        return true;
    };
    EXPECT_EQ(Physics2D::RaycastAll({-2, 0}, {1, 0}, 10, hits), 3);
    EXPECT_TRUE(same(hits, Physics2D::RaycastAll({-2, 0}, {1, 0}, 10)));
    EXPECT_EQ(Physics2D::OverlapPointAll({0.25f, 0}, found), 2);
    EXPECT_EQ(found, Physics2D::OverlapPointAll({0.25f, 0}));
    // The circle spans x 0.8 to 3.2, so it meets B, which ends at 1, and Far, which starts at 2.5,
    // but not A.
    EXPECT_EQ(Physics2D::OverlapCircleAll({2, 0}, 1.2f, found), 2);
    EXPECT_EQ(found, Physics2D::OverlapCircleAll({2, 0}, 1.2f));
    // A refused ray and a miss leave the list empty.
    EXPECT_EQ(Physics2D::RaycastAll({0, 5}, {0, 0}, 10, hits), 0);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(Physics2D::OverlapPointAll({9, 9}, found), 0);
    EXPECT_TRUE(found.empty());
    // Where the harness cannot count allocations, the test ends here with the result checks above
    // already done.
    if (!Harness::CountsAllocations()) return;
    uint64_t before = 0;
    for (int i = 0; i < 10; ++i) {
        // The baseline is taken at the start of the second pass, so the nine passes after the
        // warm-up must allocate nothing. Clearing a vector keeps its capacity, so both lists still
        // have room from the calls above.
        if (i == 1) before = Harness::Allocations();  // the first pass gives the single forms their room
        Physics2D::RaycastAll({-2, 0}, {1, 0}, 10, hits);
        Physics2D::OverlapPointAll({0.25f, 0}, found);
        Physics2D::OverlapCircleAll({2, 0}, 1.2f, found);
        Physics2D::Raycast({-2, 0}, {1, 0}, 10);
        Physics2D::OverlapPoint({0.25f, 0});
    }
    EXPECT_EQ(Harness::Allocations() - before, 0u);
}
