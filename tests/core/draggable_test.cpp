// The draggable piece on a fixture scene, moved by the finger through the touch dispatch.
#include "core/draggable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scene_kit.h"
#include "engine/physics/collider2d.h"
#include "engine/scene_manager.h"
#include "tests/core/core_fixture.h"

namespace {
// A piece on a round touch area at (-3, 0); targets: "Box" with a 2 x 2 area at (3, 0), "Spot"
// with no area at (0, 3) and "Corner" with no area at (2, 1), on the box's edge.
struct DragScene : CoreFixture {
    Draggable* piece = nullptr;
    std::vector<std::string> events;

    DragScene() {
        SceneCatalogue::Register("Drag Test", [this] {
            SceneKit::MainCamera();
            SceneObject& p = SceneKit::WorldPicture(nullptr, "Piece", {}, {-3, 0, 0});
            p.AddComponent<CircleCollider2D>(CircleCollider2D::Def{.radius = 0.5f, .isTrigger = true});
            piece = &p.AddComponent<Draggable>();
            SceneObject& box = SceneKit::WorldPicture(nullptr, "Box", {}, {3, 0, 0});
            box.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {2, 2}, .isTrigger = true});
            piece->targets = {box, SceneKit::WorldPicture(nullptr, "Spot", {}, {0, 3, 0}),
                              SceneKit::WorldPicture(nullptr, "Corner", {}, {2, 1, 0})};
            piece->onPickUp = [this] { events.push_back("pick up"); };
            piece->onDrop = [this](SceneObject& target) { events.push_back("drop on " + target.name()); };
            piece->onMiss = [this] { events.push_back("miss"); };
        });
        Boot();
        h.LoadScene("Drag Test");
        h.Step();
    }
    Vector2 At() const { return piece->transform().Position(); }
    // Picks the piece up by its centre and lets go with its centre here.
    void DropAt(Vector2 to) {
        h.PressWorld(At());
        h.DragToWorld(to, 0.2f);
        h.ReleaseWorld(to);
    }
};

void ExpectNear(Vector2 a, Vector2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}
}  // namespace

TEST(Draggable, LandsOnTheNearestTargetThatHoldsOrNearlyReachesItElseSlidesHome) {
    struct Case {
        const char* what;
        Vector2 letGo;
        const char* event;
        Vector2 restsAt;
    };
    const Case cases[] = {
        {"on the box's centre", {3, 0}, "drop on Box", {3, 0}},
        {"inside the box, far from its centre", {3.9f, -0.9f}, "drop on Box", {3, 0}},
        {"a near miss of the spot, within the radius", {0.6f, 3.6f}, "drop on Spot", {0, 3}},
        {"on the box but nearer the corner", {2.2f, 0.8f}, "drop on Corner", {2, 1}},
        {"beyond every target", {1.0f, 4.3f}, "miss", {-3, 0}},
    };
    for (const Case& c : cases) {
        DragScene s;
        s.DropAt(c.letGo);
        EXPECT_EQ(s.events, (std::vector<std::string>{"pick up", c.event})) << c.what;
        EXPECT_TRUE(s.piece->IsSliding()) << c.what;
        s.h.Advance(0.3f);
        EXPECT_FALSE(s.piece->IsSliding()) << c.what;
        ExpectNear(s.At(), c.restsAt, c.what);
    }
}

TEST(Draggable, FollowsTheFingerAtTheOffsetItWasGrabbedBy) {
    DragScene s;
    s.h.PressWorld({-2.7f, 0.3f});
    ExpectNear(s.At(), {-3, 0}, "no jump on the press");
    s.h.MoveWorld({-1.7f, -0.7f});
    ExpectNear(s.At(), {-2, -1}, "moved with the finger");
    EXPECT_TRUE(s.piece->IsDragging());
    s.h.ReleaseWorld({-1.7f, -0.7f});
    EXPECT_FALSE(s.piece->IsDragging());
    ExpectNear(s.piece->HomePosition(), {-3, 0}, "home is where it was picked up");
}

TEST(Draggable, ChoicesRefusalsAndNoControl) {
    {
        DragScene s;  // the box refuses this piece: it goes home
        s.piece->accepts = [](SceneObject& target) { return target.name() != "Box"; };
        s.DropAt({3, 0});
        EXPECT_EQ(s.events.back(), "miss");
        s.h.Advance(0.3f);
        ExpectNear(s.At(), {-3, 0}, "refused");
    }
    for (Vector2 letGo : {Vector2{3.5f, 0.5f}, Vector2{-6, -3}}) {
        DragScene s;  // lands without snapping, and misses without going home
        s.piece->snapToTarget = false;
        s.piece->returnOnMiss = false;
        s.DropAt(letGo);
        EXPECT_EQ(s.events.back(), letGo.x > 0 ? "drop on Box" : "miss");
        s.h.Advance(0.3f);
        ExpectNear(s.At(), letGo, "left where let go");
    }
    {
        DragScene s;  // without control the finger moves nothing
        s.gm().playerHasControl = false;
        s.DropAt({3, 0});
        EXPECT_TRUE(s.events.empty());
        ExpectNear(s.At(), {-3, 0}, "no control");
    }
}
