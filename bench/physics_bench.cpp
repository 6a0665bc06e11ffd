// Physics budgets: a sweets-board frame and a busy scene, each with one physics step.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/harness.h"
#include "engine/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/time.h"

// 36 sweets in six columns; each frame casts the four one-unit neighbour probes of every sweet,
// flips every body between resting (static, snapped to its row) and falling (dynamic), and steps.
static void BM_SweetsBoardFrame(benchmark::State& state) {
    Log::SetConsole(false);
    Harness h;
    auto* sys = h.world().GetSystem<PhysicsSystem>();
    std::vector<Rigidbody2D*> sweets;
    std::vector<Vector2> homes;
    for (int c = 0; c < 6; ++c) {
        auto& base = SceneObject::Create("Column " + std::to_string(c));
        base.transform.localPosition = {c * 1.8f, -1.2f};
        base.AddComponent<BoxCollider2D>({.size = {1.6f, 0.4f}});
        for (int r = 0; r < 6; ++r) {
            auto& s = SceneObject::Create("Sweet");
            s.SetTag("Sweet");
            Vector2 at{c * 1.8f, r * 1.8f};
            s.transform.localPosition = at;
            sweets.push_back(&s.AddComponent<Rigidbody2D>({.type = BodyType::Static, .freezeRotation = true}));
            s.AddComponent<BoxCollider2D>({.size = {1.5f, 1.5f}});
            homes.push_back(at);
        }
    }
    h.Step(2);
    bool falling = false;
    int hits = 0;
    for (auto _ : state) {
        falling = !falling;
        for (size_t i = 0; i < sweets.size(); ++i) {
            Vector2 p = sweets[i]->transform().Position();
            hits += static_cast<bool>(Physics2D::Raycast({p.x + 1, p.y}, Vector2::Right(), 1));
            hits += static_cast<bool>(Physics2D::Raycast({p.x - 1, p.y}, Vector2::Left(), 1));
            hits += static_cast<bool>(Physics2D::Raycast({p.x, p.y + 1}, Vector2::Up(), 1));
            hits += static_cast<bool>(Physics2D::Raycast({p.x, p.y - 1}, Vector2::Down(), 1));
            if (!falling) sweets[i]->transform().localPosition = homes[i];
            sweets[i]->SetBodyType(falling ? BodyType::Dynamic : BodyType::Static);
        }
        sys->Step(Time::fixedDeltaTime);
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_SweetsBoardFrame)->Unit(benchmark::kMicrosecond);

// 200 dynamic bodies settled in a heap on the ground, one step and 50 rays down through it.
static void BM_TwoHundredBodiesFiftyRays(benchmark::State& state) {
    Log::SetConsole(false);
    Harness h;
    auto* sys = h.world().GetSystem<PhysicsSystem>();
    auto& ground = SceneObject::Create("Ground");
    ground.AddComponent<BoxCollider2D>({.size = {40, 1}});
    for (int i = 0; i < 200; ++i) {
        auto& b = SceneObject::Create("Body");
        b.transform.localPosition = {(i % 20) * 1.1f - 11, 1.0f + (i / 20) * 1.1f};
        b.AddComponent<Rigidbody2D>();
        if (i % 2) b.AddComponent<BoxCollider2D>();
        else b.AddComponent<CircleCollider2D>();
    }
    h.Advance(2);
    int hits = 0;
    for (auto _ : state) {
        sys->Step(Time::fixedDeltaTime);
        for (int r = 0; r < 50; ++r) hits += static_cast<bool>(Physics2D::Raycast({r * 0.45f - 11, 20}, Vector2::Down(), 30));
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_TwoHundredBodiesFiftyRays)->Unit(benchmark::kMicrosecond);
