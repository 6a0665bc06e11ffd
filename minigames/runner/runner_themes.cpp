#include "minigames/runner/runner_themes.h"

#include <string>

#include "core/scene_kit.h"
#include "engine/clip_player.h"
#include "engine/layers.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/runner/moving_platform.h"
#include "minigames/runner/parallax_scrolling.h"
#include "minigames/runner/platform_spawner.h"
#include "minigames/runner/runner_art.h"
#include "minigames/runner/spawn_manager.h"

namespace RunnerThemes {
namespace {
using namespace RunnerArt;

// Platforms: 8 units wide and 3 deep, their centres 1.8 above the spawner, so its y puts their
// tops on the floor line.
constexpr float kPlatformWidth = 8, kPlatformDepth = 3;
constexpr float kSpawnerX = 3, kSpawnerY = kFloorTop - kPlatformDepth / 2 - 1.8f;
// The background pictures are 1920 pixels wide, drawn a quarter larger to cover a 20:9 screen.
constexpr float kLayerScale = 1.25f, kLayerWidth = 19.2f * kLayerScale;

struct Obstacle {
    const char* kind;  // the template's name, which names the kind
    const char* art;
    float width, height;  // of the picture
    int weight, pool;
    bool repeatable, onePerGame;
};

struct ThemeArt {
    const char* name;
    const char* sky;
    const char* sun;  // stays put behind the far layer; may be empty
    const char* far;
    float farHeight;
    const char* near;
    float nearHeight;
    const char* water;
    const char* platform;
    const char* tops[3];
    Obstacle obstacles[4];
};

const ThemeArt kTown{"Town",
                     "runner/town_sky",
                     "",
                     "runner/town_far",
                     5.4f,
                     "runner/town_near",
                     6.4f,
                     "runner/town_river",
                     "runner/town_platform",
                     {"runner/town_top_1", "runner/town_top_2", "runner/town_top_3"},
                     {{"Cone", "runner/town_cone", 1.2f, 1.5f, 3, 3, true, false},
                      {"Bin", "runner/town_bin", 1.2f, 1.6f, 2, 2, true, false},
                      {"Barrier", "runner/town_barrier", 2.2f, 1.5f, 2, 2, false, false},
                      {"Roadworks", "runner/town_roadworks", 2.7f, 1.9f, 1, 1, false, true}}};

const ThemeArt kHarbour{"Harbour",
                        "runner/harbour_sky",
                        "runner/harbour_sun",
                        "runner/harbour_far",
                        5.4f,
                        "runner/harbour_near",
                        5.6f,
                        "runner/harbour_sea",
                        "runner/harbour_platform",
                        {"runner/harbour_top_1", "runner/harbour_top_2", "runner/harbour_top_3"},
                        {{"Crate", "runner/harbour_crate", 1.4f, 1.4f, 3, 3, true, false},
                         {"LobsterPot", "runner/harbour_pot", 1.7f, 1.3f, 2, 2, true, false},
                         {"Barrel", "runner/harbour_barrel", 1.3f, 1.6f, 2, 2, false, false},
                         {"Anchor", "runner/harbour_anchor", 2.4f, 1.7f, 1, 1, false, true}}};

// A picture that scrolls inside itself, at `speed` (300 moves it its own width for each unit of
// level speed and second).
SceneObject& TextureLayer(SceneObject& parent, const std::string& name, const std::string& art, Vector3 at, int order, float speed) {
    SceneObject& o = SceneObject::Create(name, parent);
    o.transform.localPosition = at;
    o.transform.localScale = {kLayerScale, kLayerScale, 1};
    auto& texture = o.AddComponent<ScrollingTextureRenderer>();
    texture.sprite = SceneKit::Art(art);
    texture.sortingOrder = order;
    auto& layer = o.AddComponent<ParallaxScrolling>();
    layer.mode = ParallaxScrolling::Mode::Texture;
    layer.speed = speed;
    return o;
}

// A picture and its copy one width to the right, sliding left together.
void SlidingLayer(SceneObject& parent, const std::string& name, const std::string& art, float bottom, float height, int order,
                  float speed) {
    const float y = bottom + height * kLayerScale / 2;
    SceneObject& layer = Picture(parent, name, art, {0, y, 0}, order, kLayerScale);
    SceneObject& copy = Picture(parent, name + "Copy", art, {kLayerWidth, y, 0}, order, kLayerScale);
    auto& scrolling = layer.AddComponent<ParallaxScrolling>();
    scrolling.speed = speed;
    scrolling.repeatLength = kLayerWidth;
    scrolling.copy = copy;
}

void Background(SceneObject& parent, const ThemeArt& art) {
    SceneObject& back = SceneObject::Create("Background", parent);
    TextureLayer(back, "Sky", art.sky, {0, 0.5f, 0}, kSkyOrder, 1);
    if (*art.sun) Picture(back, "Sun", art.sun, {5.5f, 0.4f, 0}, kSunOrder);
    SlidingLayer(back, "Far", art.far, -3.2f, art.farHeight, kFarOrder, 1);
    SlidingLayer(back, "Near", art.near, -3.2f, art.nearHeight, kNearOrder, 4);
    // The water in the gaps keeps pace with the floor: 300 / 24 moves it one unit a unit of speed.
    const float waterHeight = 2.2f * kLayerScale;
    TextureLayer(back, "Water", art.water, {0, -3.0f - waterHeight / 2, 0}, kWaterOrder, 300 / kLayerWidth);
}

// Falling into a gap ends in the water: a strip along the bottom that counts as ground for the
// officer and is an obstacle, so landing in it is a crash, as running into anything else is.
void Pit(SceneObject& parent) {
    SceneObject& pit = SceneObject::Create("Pit", parent);
    pit.SetLayer(Layers::NameToLayer("Pit"));
    pit.SetTag("KillCollider");
    pit.transform.localPosition = {0, -4.9f, 0};
    pit.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {60, 1}});
}

void Platform(SceneObject& p, const ThemeArt& art) {
    p.SetLayer(Layers::NameToLayer("Ground"));
    SceneKit::AddWorldSprite(p, art.platform, kPlatformOrder);
    p.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {kPlatformWidth, kPlatformDepth}, .friction = 0});
    p.AddComponent<MovingPlatform>().xKillPosition = kKillX;
    // Along its top edge, one of three looks.
    SceneObject& top = SceneObject::Create("Upper", p);
    top.transform.localPosition = {0, kPlatformDepth / 2 + 0.25f, 0};
    SpriteRenderer& drawn = SceneKit::AddWorldSprite(top, art.tops[0], kPlatformOrder + 1);
    auto& look = top.AddComponent<RandUpperPlatSelector>();
    for (const char* t : art.tops) look.UpperPlatforms.push_back(SceneKit::Art(t));
    drawn.mayShow = look.UpperPlatforms;  // whichever a copy picks is ready with the scene
}

void Floor(SceneObject& theme, const ThemeArt& art) {
    SceneObject& root = SceneObject::Create("PlatformSpawner", theme);
    root.transform.localPosition = {kSpawnerX, kSpawnerY, 0};
    auto& spawner = root.AddComponent<PlatformSpawner>();
    // Five laid from off the left to just inside the right; the sixth follows at once.
    for (int i = 0; i < 5; ++i) {
        SceneObject& p = SceneObject::Create("StartPlatform" + std::to_string(i + 1), root);
        p.transform.localPosition = {-17 + (kPlatformWidth - 2.2f) * static_cast<float>(i), 1.8f, 0};
        Platform(p, art);
        spawner.startingPlatforms.emplace_back(p);
        spawner.lastPlatformTransform = p;
        spawner.lastPlatformCollider = p.GetComponent<BoxCollider2D>();
    }
    const ThemeArt* look = &art;
    spawner.standardTemplate = Prefab{"Platform", [look](SceneObject& p) { Platform(p, *look); }};
    spawner.minGapFrequency = 3;
    spawner.maxGapFrequency = 6;
    // Holes of 2.2 to 3.5 units: one jump clears the widest at the slowest speed.
    spawner.minMaxStandardGapSize = {4.2f, 5.5f};
}

Prefab ObstacleTemplate(const Obstacle& o) {
    return Prefab{o.kind, [o](SceneObject& root) {
                      // Placed one unit above the ground (the spawner's height off the ground).
                      const float base = -1;
                      root.SetTag("KillCollider");
                      Picture(root, "Picture", o.art, {0, base + o.height / 2, 0}, kObstacleOrder);
                      // A little smaller than the picture: a near miss is a miss.
                      root.AddComponent<BoxCollider2D>(
                          BoxCollider2D::Def{.size = {o.width * 0.7f, o.height * 0.8f}, .offset = {0, base + o.height * 0.4f}});
                      root.AddComponent<MovingPlatform>().xKillPosition = kKillX;
                  }};
}

// A star to run through (low) or to jump for (high).
Prefab StarTemplate(const char* kind, float height) {
    return Prefab{kind, [height](SceneObject& root) {
                      root.SetTag("2xBonus");
                      root.SetLayer(Layers::NameToLayer("PowerUp"));
                      SceneObject& star = Picture(root, "StarPicture", "runner/star_pickup", {0, height, 0}, kStarOrder);
                      auto& bob = star.AddComponent<ClipPlayer>();
                      bob.AddClip(SceneKit::Pulse("Twinkle", 0.8f, 1.12f, true));
                      bob.playAutomatically = true;
                      root.AddComponent<CircleCollider2D>(CircleCollider2D::Def{.radius = 0.5f, .offset = {0, height}, .isTrigger = true});
                      root.AddComponent<MovingPlatform>().xKillPosition = kKillX;
                  }};
}

SceneObject& SpawnPoint(SceneObject& parent, const char* name) {
    SceneObject& point = SceneObject::Create(name, parent);
    point.transform.localPosition = {kSpawnX, 6, 0};
    return point;
}

void Obstacles(SceneObject& theme, const ThemeArt& art) {
    SceneObject& root = SceneObject::Create("ObstacleSpawner", theme);
    auto& spawner = root.AddComponent<ObstacleSpawner>();
    spawner.Spawning = true;
    spawner.spawnPoint = SpawnPoint(root, "ObstacleSpawnPoint");
    spawner.objectParent = SceneObject::Create("Obstacles", root);
    spawner.minMaxSpawnDelays = {1.3f, 2.6f};
    for (const Obstacle& o : art.obstacles) {
        SpawnObjects kind;
        kind.objectTemplate = ObstacleTemplate(o);
        kind.spawnWeight = o.weight;
        kind.objectsInPool = o.pool;
        kind.repeatable = o.repeatable;
        kind.onePerGame = o.onePerGame;
        spawner.objectsSpawn.push_back(std::move(kind));
    }
}

void Stars(SceneObject& theme) {
    SceneObject& root = SceneObject::Create("StarSpawner", theme);
    auto& spawner = root.AddComponent<SpawnManager>();
    spawner.spawnPoint = SpawnPoint(root, "StarSpawnPoint");
    spawner.objectParent = SceneObject::Create("Stars", root);
    spawner.minMaxSpawnDelays = {0.5f, 1.1f};
    SpawnObjects low, high;
    low.objectTemplate = StarTemplate("LowStar", 1.0f);
    low.spawnWeight = 3;
    low.objectsInPool = 8;
    high.objectTemplate = StarTemplate("HighStar", 3.3f);
    high.spawnWeight = 2;
    high.objectsInPool = 6;
    spawner.objectsSpawn = {low, high};
}

Ref<SceneObject> Theme(const ThemeArt& art) {
    SceneObject& theme = SceneObject::Create(art.name);
    Background(theme, art);
    Pit(theme);
    Floor(theme, art);
    Obstacles(theme, art);
    Stars(theme);
    theme.SetActive(false);
    return theme;
}
}  // namespace

std::vector<Ref<SceneObject>> Build() { return {Theme(kTown), Theme(kHarbour)}; }

void TownBackground(SceneObject& parent) { Background(parent, kTown); }

void TownFloor(SceneObject& platform, int tiles) {
    platform.SetLayer(Layers::NameToLayer("Ground"));
    const float width = kPlatformWidth * static_cast<float>(tiles);
    platform.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {width, kPlatformDepth}, .friction = 0});
    for (int i = 0; i < tiles; ++i) {
        const float x = -width / 2 + kPlatformWidth * (static_cast<float>(i) + 0.5f);
        Picture(platform, "Tile" + std::to_string(i + 1), kTown.platform, {x, 0, 0}, kPlatformOrder);
        Picture(platform, "Upper" + std::to_string(i + 1), kTown.tops[i % 3], {x, kPlatformDepth / 2 + 0.25f, 0}, kPlatformOrder + 1);
    }
}
}  // namespace RunnerThemes
