// The runner's course on small fixtures: movers, the floor with its gaps, the pooled and weighted
// spawners with their ground probe, and the background layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/mesh.h"
#include "minigames/runner/parallax_scrolling.h"
#include "minigames/runner/platform_spawner.h"
#include "minigames/runner/runner_rig.h"
#include "minigames/runner/spawn_manager.h"
#include "tests/minigames/runner/course_fixture.h"

TEST(RunnerMover, FollowsTheLevelSpeedAndHidesPastItsKillLine) {
    struct Case {
        float speed;
        Vector3 direction;
        float expectedX;  // after one second from x = 0
    };
    for (Case c : {Case{10, {-1, 0, 0}, -10}, Case{-7.5f, {-1, 0, 0}, 7.5f}, Case{4, {-1.5f, 0, 0}, -6}, Case{0, {-1, 0, 0}, 0}}) {
        CourseFixture f(c.speed);
        SceneObject& o = SceneObject::Create("Crate");
        auto& mover = o.AddComponent<MovingPlatform>();
        mover.Direction = c.direction;
        f.h.Step();
        const float x0 = o.transform.Position().x;
        f.h.Advance(1);
        // Whole frames: one second is 60 of them, within a frame's movement of the mark.
        EXPECT_NEAR(o.transform.Position().x - x0, c.expectedX, std::abs(c.speed * c.direction.x) / 60 + 1e-3f) << c.speed;
        EXPECT_NEAR(mover._movement.x, c.direction.x * c.speed * (1.0f / 60), 1e-3f);
    }
    CourseFixture f(30);
    SceneObject& o = SceneObject::Create("Cone");
    o.AddComponent<MovingPlatform>().xKillPosition = -12;
    f.h.Advance(0.3f);
    EXPECT_TRUE(o.activeSelf()) << "hidden before it passed its kill line";
    f.h.Advance(0.2f);
    EXPECT_FALSE(o.activeSelf());
    EXPECT_LT(o.transform.Position().x, -12);
}

namespace {
// A floor of 8-unit platforms: two laid at the start, the pool laid after them, every third a gap.
struct Floor : CourseFixture {
    PlatformSpawner* spawner;
    std::vector<float> offsets;  // x of each laid platform minus x of the one before it
    std::vector<float> heights;

    explicit Floor(float killX = -20) : CourseFixture(40) {
        SceneObject& root = SceneObject::Create("PlatformSpawner");
        spawner = &root.AddComponent<PlatformSpawner>();
        for (float x : {-8.0f, -2.2f}) {
            SceneObject& p = SceneObject::Create("Start", root);
            p.transform.localPosition = {x, 1.8f, 0};
            p.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {8, 2}});
            p.AddComponent<MovingPlatform>().xKillPosition = killX;
            spawner->startingPlatforms.emplace_back(p);
            spawner->lastPlatformTransform = p;
            spawner->lastPlatformCollider = p.GetComponent<BoxCollider2D>();
        }
        spawner->standardTemplate = Prefab{"Platform", [killX](SceneObject& p) {
                                               p.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {8, 2}});
                                               p.AddComponent<MovingPlatform>().xKillPosition = killX;
                                           }};
        spawner->minGapFrequency = 3;
        spawner->maxGapFrequency = 4;
        spawner->minMaxStandardGapSize = {5, 5};
    }
    // Steps until `count` platforms have been laid after the starting ones, noting each offset.
    void Lay(int count) {
        Ref<SceneObject> last = spawner->lastPlatformTransform;
        for (int frame = 0; frame < 3000 && static_cast<int>(offsets.size()) < count; ++frame) {
            const float before = last->transform.localPosition.x;
            h.Step();
            if (spawner->lastPlatformTransform != last) {
                // The old last one has moved on by this frame's movement too.
                offsets.push_back(spawner->lastPlatformTransform->transform.localPosition.x -
                                  (before + last->GetComponent<MovingPlatform>()->_movement.x));
                last = spawner->lastPlatformTransform;
                heights.push_back(last->transform.localPosition.y);
            }
        }
    }
};
}  // namespace

TEST(RunnerFloor, GapsComeWithTheFourthSeventhAndTenthPlatform) {
    Floor f;
    f.Lay(11);
    ASSERT_EQ(f.spawner->nextGapInPlatforms, 3);
    ASSERT_EQ(f.spawner->standardPool.size(), 7u);
    ASSERT_EQ(f.offsets.size(), 11u);
    for (size_t i = 0; i < f.offsets.size(); ++i) {
        const int nth = static_cast<int>(i) + 1;
        const bool gap = nth == 4 || nth == 7 || nth == 10;
        // Half of each 8-unit platform, less 2, plus the offset: 5.8 (overlapping by 2.2) or a
        // gap of 5, whose left edge lies 3 units past the previous right edge.
        EXPECT_NEAR(f.offsets[i], gap ? 11.0f : 5.8f, 1e-3f) << "platform " << nth;
    }
    // Every platform at the floor's height.
    for (float y : f.heights) EXPECT_FLOAT_EQ(y, 1.8f);
}

TEST(RunnerFloor, WithEveryPooledPlatformOutNothingIsLaidUntilOneComesBack) {
    Floor f(-1000);
    f.Lay(7);
    ASSERT_EQ(f.offsets.size(), 7u);
    f.h.Advance(0.5f);
    EXPECT_EQ(f.offsets.size(), 7u);
    const Ref<SceneObject> last = f.spawner->lastPlatformTransform;
    EXPECT_LT(last->transform.localPosition.x, 7) << "the floor should be waiting for a platform";
    // One goes back to the pool: the next frame lays it after the last one, without a hole.
    const float lastX = last->transform.localPosition.x;
    f.spawner->standardPool[0]->SetActive(false);
    f.h.Step();
    ASSERT_NE(f.spawner->lastPlatformTransform, last);
    EXPECT_EQ(f.spawner->lastPlatformTransform, f.spawner->standardPool[0]);
    EXPECT_NEAR(f.spawner->lastPlatformTransform->transform.localPosition.x - lastX, 5.8f, 2.0f);
}

TEST(RunnerFloor, ABrokenSpawnerSaysSoOnceAndLaysNothing) {
    CourseFixture f;
    ScopedLogCapture log;
    auto& spawner = SceneObject::Create("PlatformSpawner").AddComponent<PlatformSpawner>();
    f.h.Advance(0.5f);
    EXPECT_TRUE(spawner.standardPool.empty());
    EXPECT_EQ(log->Count("has no platform template"), 1);
    EXPECT_EQ(log->Count("has no last platform"), 1);
}

namespace {
struct Spawner : CourseFixture {
    SpawnManager* spawner = nullptr;
    SceneObject* point = nullptr;

    // The spawn point at (12, 5) above a ground box whose top is at y = -2.
    template <typename T = SpawnManager>
    T& Make(std::vector<SpawnObjects> kinds, bool ground = true) {
        if (ground) Ground("Floor", {12, -3}, {6, 2});
        point = &SceneObject::Create("SpawnPoint");
        point->transform.localPosition = {12, 5, 0};
        SceneObject& o = SceneObject::Create("Spawner");
        auto& s = o.AddComponent<T>();
        s.objectsSpawn = std::move(kinds);
        s.objectParent = o;
        s.spawnPoint = *point;
        s.minMaxSpawnDelays = {0.1f, 0.1f};
        spawner = &s;
        return s;
    }
    static SpawnObjects Kind(const std::string& name, int weight, bool repeatable, bool onePerGame, int pool) {
        SpawnObjects kind;
        kind.objectTemplate = Mover(name);
        kind.spawnWeight = weight;
        kind.onePerGame = onePerGame;
        kind.repeatable = repeatable;
        kind.objectsInPool = pool;
        return kind;
    }
    int Shown(const std::string& kind) const {
        int n = 0;
        for (auto& o : spawner->objectPool) n += o->activeSelf() && o->name().find(kind) != std::string::npos;
        return n;
    }
};
}  // namespace

TEST(RunnerSpawner, ALoneKindThatMayNotRepeatSpawnsOnceThenIsRefused) {
    Spawner f;
    f.level->GameSpeed = 0;  // everything stays where it is put
    ScopedLogCapture log;
    f.Make({Spawner::Kind("Barrier", 1, false, false, 3)});
    f.h.Advance(1.2f);
    EXPECT_EQ(f.spawner->objectPool.size(), 3u);
    EXPECT_EQ(f.Shown("Barrier"), 1);
    const int tries = log->Count("Trying to spawn object");
    EXPECT_GE(tries, 8);
    EXPECT_EQ(log->Count("Double Spawn - not allowed"), tries - 1);
    // Placed on the ground below the spawn point.
    const Vector3 at = f.spawner->objectPool[0]->transform.Position();
    EXPECT_NEAR(at.x, 12, 1e-3f);
    EXPECT_NEAR(at.y, -2, 1e-3f);
    EXPECT_TRUE(log->Contains("Hit Ground Layer"));
}

TEST(RunnerSpawner, AOncePerGameKindComesAtMostOnceAmongOthers) {
    Spawner f;
    f.level->GameSpeed = 200;  // each spawn is gone off the left long before the next
    f.Make({Spawner::Kind("Cone", 3, true, false, 2), Spawner::Kind("Roadworks", 1, true, true, 2)});
    f.h.Step();
    const auto listed = [&] { return std::count(f.spawner->weightsList.begin(), f.spawner->weightsList.end(), 1); };
    // Counts each time a roadworks copy comes out, over 40 spawns.
    std::vector<bool> was(f.spawner->objectPool.size(), false);
    int roadworks = 0;
    for (int frame = 0; frame < 40 * 7; ++frame) {
        f.h.Step();
        for (size_t i = 0; i < was.size(); ++i) {
            SceneObject& o = *f.spawner->objectPool[i];
            const bool out = o.activeSelf();
            if (out && !was[i] && o.name().find("Roadworks") != std::string::npos) ++roadworks;
            was[i] = out;
        }
    }
    // A one-in-four draw each time: 40 spawns all but surely bring it, and only once.
    EXPECT_EQ(roadworks, 1);
    EXPECT_EQ(listed(), 0);
    EXPECT_EQ(f.spawner->weightsList.size(), 3u);
}

TEST(RunnerSpawner, NoGroundNoObstaclesOrAnEmptyListSpawnsNothing) {
    {
        Spawner f;
        f.level->GameSpeed = 0;
        f.Make({Spawner::Kind("Star", 1, true, false, 2)}, /*ground*/ false);
        f.h.Advance(1);
        EXPECT_EQ(f.Shown("Star"), 0) << "spawned over a gap";
    }
    {
        Spawner f;
        f.level->GameSpeed = 0;
        auto& obstacles = f.Make<ObstacleSpawner>({Spawner::Kind("Cone", 1, true, false, 2)});
        f.h.Advance(1);
        EXPECT_EQ(f.Shown("Cone"), 0) << "spawned with spawning off";
        obstacles.Spawning = true;
        f.h.Advance(0.15f);
        ASSERT_EQ(f.Shown("Cone"), 1);
        // An obstacle stands its height above the ground.
        for (auto& o : obstacles.objectPool)
            if (o->activeSelf()) { EXPECT_NEAR(o->transform.Position().y, -2 + obstacles.heightOffGround, 1e-3f); }
    }
    {
        Spawner f;
        ScopedLogCapture log;
        f.Make({});
        f.h.Advance(0.5f);
        EXPECT_EQ(log->Count("has nothing to spawn"), 1);
        EXPECT_TRUE(f.spawner->objectPool.empty());
    }
}

TEST(RunnerGroundProbe, FindsTheFirstGroundBelowAndSkipsEverythingElse) {
    struct Case {
        const char* what;
        bool ground, defaultAbove, pitAbove;
        Vector3 expected;
    };
    for (Case c : {Case{"ground", true, false, false, {3, -1, 2}}, Case{"a Default box over the ground", true, true, false, {3, -1, 2}},
                   Case{"another layer over the ground", true, false, true, {3, -1, 2}}, Case{"only another layer", false, false, true, {}},
                   Case{"nothing", false, false, false, {}}}) {
        CourseFixture f;
        if (c.ground) CourseFixture::Ground("Floor", {3, -2}, {4, 2});
        if (c.defaultAbove) CourseFixture::Ground("Sign", {3, 2}, {1, 1}, "Default");
        if (c.pitAbove) CourseFixture::Ground("Water", {3, 1}, {4, 0.5f}, "Pit");
        f.h.Step();
        const Vector3 p = Helpers::CalculateSpawnHeight({3, 6, 2}, true);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.what;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.what;
        EXPECT_EQ(p.z, c.expected.z) << c.what;
    }
    struct Clear {
        const char* what;
        const char* name;
        const char* layer;
        float top;  // of the box below (0, 5); no box when NaN
        bool expected;
    };
    for (Clear c : {Clear{"nothing below", nullptr, nullptr, 0, true}, Clear{"ground far below", "Floor", "Ground", 2, true},
                    Clear{"ground close below", "Floor", "Ground", 4.5f, false}, Clear{"a coin", "Coin (3)", "Default", 2, false},
                    Clear{"a power-up", "Shield", "PowerUp", 2, false}}) {
        CourseFixture f;
        if (c.name) CourseFixture::Ground(c.name, {0, c.top - 0.5f}, {2, 1}, c.layer);
        f.h.Step();
        EXPECT_EQ(Helpers::CheckObjectNotColliding({0, 5, 0}), c.expected) << c.what;
    }
}

TEST(RunnerBackground, ATextureLayerWrapsItsOffsetAndDrawsThePictureRoundTheSeam) {
    CourseFixture f(10);
    SceneObject& sky = SceneObject::Create("Sky");
    auto& texture = sky.AddComponent<ScrollingTextureRenderer>();
    texture.sprite = std::make_shared<Sprite>(Sprite{.name = "sky", .pixelWidth = 400, .pixelHeight = 200});
    auto& layer = sky.AddComponent<ParallaxScrolling>();
    layer.mode = ParallaxScrolling::Mode::Texture;
    layer.speed = 3;  // 0.1 of the picture a second at speed 10
    f.h.Step();
    texture.textureOffsetX = 0.995f;
    f.h.Advance(0.1f);
    EXPECT_GT(texture.textureOffsetX, 0);
    EXPECT_LT(texture.textureOffsetX, 0.02f) << "the offset should wrap from just above 1 to just above 0";

    // Drawn at an offset of a quarter: the picture's last three quarters, then its first quarter.
    texture.textureOffsetX = 0.25f;
    Mesh mesh;
    texture.BuildMesh(mesh);
    ASSERT_EQ(mesh.vertices.size(), 8u);
    EXPECT_NEAR(mesh.vertices[0].position.x, -2, 1e-4f);
    EXPECT_NEAR(mesh.vertices[1].position.x, 1, 1e-4f);
    EXPECT_NEAR(mesh.vertices[0].uv.x, 0.25f, 1e-4f);
    EXPECT_NEAR(mesh.vertices[1].uv.x, 1, 0.003f);
    EXPECT_NEAR(mesh.vertices[4].position.x, 1, 1e-4f);
    EXPECT_NEAR(mesh.vertices[5].position.x, 2, 1e-4f);
    EXPECT_NEAR(mesh.vertices[4].uv.x, 0, 0.003f);
    EXPECT_NEAR(mesh.vertices[5].uv.x, 0.25f, 1e-4f);

    // Without a runner controller the layer keeps its own pace.
    f.level->sceneObject().SetName("Not the level");
    texture.textureOffsetX = 0;
    f.h.Advance(1);
    EXPECT_NEAR(texture.textureOffsetX, 0.01f, 0.001f);
}

TEST(RunnerBackground, ASlidingLayerAndItsCopyJumpBackAfterOneLengthEitherWay) {
    CourseFixture f(10);
    SceneObject& hills = SceneObject::Create("Hills");
    SceneObject& copy = SceneObject::Create("Hills copy");
    copy.transform.localPosition = {20, 0, 0};
    auto& layer = hills.AddComponent<ParallaxScrolling>();
    layer.speed = 5;  // 5 units a second at speed 10
    layer.repeatLength = 20;
    layer.copy = copy;
    f.h.Step();
    f.h.Advance(2);
    EXPECT_NEAR(hills.transform.localPosition.x, -10, 0.2f);
    EXPECT_NEAR(copy.transform.localPosition.x - hills.transform.localPosition.x, 20, 1e-3f);
    f.h.Advance(2.5f);
    // Past one length: back near the start, the copy still one length behind.
    EXPECT_NEAR(hills.transform.localPosition.x, -2.5f, 0.2f);
    EXPECT_NEAR(copy.transform.localPosition.x - hills.transform.localPosition.x, 20, 1e-3f);
    // The course sliding back runs it the other way, and the pair still covers the start.
    f.level->GameSpeed = -10;
    f.h.Advance(1);
    EXPECT_LE(hills.transform.localPosition.x, 0);
    EXPECT_GT(hills.transform.localPosition.x, -20);
}

TEST(RunnerRobber, HopsOverAGapAheadAndLandsOnTheFloorBeyond) {
    CourseFixture f;
    CourseFixture::Ground("Floor", {-5, -1}, {10, 2});
    SceneObject& robber = SceneObject::Create("Robber");
    robber.transform.localPosition = {-0.3f, 1, 0};
    SceneObject& hopper = SceneObject::Create("Hop", robber);
    auto& hop = hopper.AddComponent<CriminalHop>();
    hop.groundLayer = Layers::GetMask({"Ground"});
    hop.feet = 1;
    f.h.Step(2);
    // The floor ends 0.3 ahead of him: he is in the air at once.
    f.h.Advance(0.15f);
    EXPECT_GT(hopper.transform.localPosition.y, 0.5f);
    // The far side comes under him: down he comes, and stays.
    CourseFixture::Ground("FarSide", {5, -1}, {10, 2});
    f.h.Advance(1);
    EXPECT_EQ(hopper.transform.localPosition.y, 0);
    f.h.Advance(0.5f);
    EXPECT_EQ(hopper.transform.localPosition.y, 0);
}
