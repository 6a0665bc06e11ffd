// Engine core costs: the frame, the routine pass, look-ups, templates and the preference store.
// Goals on the development machine: each of the first three under 0.3 ms, Save() under 5 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/harness.h"
#include "engine/log.h"
#include "engine/preference_store.h"
#include "engine/time.h"

namespace {

// Times five engine costs: a frame of updates, a frame of routine resumes, finding objects by
// name, building and destroying prefabs, and saving preferences. Each benchmark makes its own
// Harness or store before its timed loop, so that setup is not measured. Console logging is
// switched off once, during static initialisation.
[[maybe_unused]] const bool quiet = [] {
    Log::SetConsole(false);
    return true;
}();

// A little work per frame: drift and wrap, as a background prop would.
class Drifter : public Component {
public:
    float speed = 1;
    void Update() override {
        auto& p = transform().localPosition;
        p.x += speed * Time::deltaTime;
        // One step back of 20 per frame is enough at these speeds: 10.1 becomes -9.9. Only the
        // right edge wraps, so a negative speed would drift left without limit.
        if (p.x > 10) p.x -= 20;
    }
};

class Host : public Component {};

// Suspends before its first increment, so starting it counts nothing and each resume adds one. It
// never finishes, and it keeps a raw pointer, so the counter must outlive its last resume.
Routine Pulse(int* counter) {
    for (;;) {
        co_await NextFrame{};
        ++*counter;
    }
}

void FrameWith10000Updates(benchmark::State& state) {
    Harness h;
    for (int i = 0; i < 10000; ++i) {
        auto& d = SceneObject::Create("Prop " + std::to_string(i)).AddComponent<Drifter>();
        d.speed = static_cast<float>(i % 7) * 0.1f;
    }
    h.Step();  // Start everything first
    for (auto _ : state) h.Step();
}
BENCHMARK(FrameWith10000Updates)->Unit(benchmark::kMicrosecond);

void FrameResuming10000Routines(benchmark::State& state) {
    Harness h;
    int counter = 0;
    // 100 objects running 100 routines each: the frame's cost is the routine pass.
    for (int i = 0; i < 100; ++i) {
        auto& host = SceneObject::Create("Host " + std::to_string(i)).AddComponent<Host>();
        for (int r = 0; r < 100; ++r) host.StartRoutine(Pulse(&counter));
    }
    h.Step();
    for (auto _ : state) h.Step();
    // 100 hosts times 100 routines is 10000, so a smaller count means they were not all resumed
    // even once.
    if (counter < 10000) state.SkipWithError("routines did not run");
}
BENCHMARK(FrameResuming10000Routines)->Unit(benchmark::kMicrosecond);

void FindByNameAmong10000(benchmark::State& state) {
    Harness h;
    std::vector<std::string> names;
    for (int i = 0; i < 10000; ++i) {
        names.push_back("Object " + std::to_string(i) + " with a longer name");
        SceneObject::Create(names.back());
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SceneObject::Find(names[i]));
        // 7919 shares no factor with 10000, so the index goes 0, 7919, 5838 and so on, reaching
        // every name before any repeats.
        i = (i + 7919) % names.size();
    }
}
BENCHMARK(FindByNameAmong10000)->Unit(benchmark::kNanosecond);

void Instantiate1000AndDestroy(benchmark::State& state) {
    Harness h;
    Prefab car{"Car", [](SceneObject& root) {
                   root.AddComponent<Drifter>();
                   SceneObject::Create("Wheel", root);
               }};
    std::vector<SceneObject*> made;
    made.reserve(1000);
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) made.push_back(&Instantiate(car, Vector3{static_cast<float>(i), 0, 0}));
        for (auto* m : made) Destroy(*m);
        // Drops the pointers before the step but keeps the reserved capacity, so the list never
        // grows while timed.
        made.clear();
        h.Step();
    }
}
BENCHMARK(Instantiate1000AndDestroy)->Unit(benchmark::kMicrosecond);

void Save120Keys(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kp-bench-XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern is the real directory name from here on.
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temp dir");
        return;
    }
    {
        SqlitePreferenceStore store(pattern + "/progress.db");
        int generation = 0;
        for (auto _ : state) {
            // A new number each pass changes all 120 values, 60 integers and 60 strings, so no
            // save repeats the last one's data.
            ++generation;
            for (int k = 0; k < 60; ++k) {
                store.SetInt("Lvl" + std::to_string(k) + "_Difficulty", generation);
                store.SetString("Achievement " + std::to_string(k), "claimed " + std::to_string(generation));
            }
            if (!store.Save()) state.SkipWithError("save failed");
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(Save120Keys)->Unit(benchmark::kMicrosecond);

}  // namespace
