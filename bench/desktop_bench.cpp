// The desktop program: start to first frame (headless and in an Xvfb window), the showcase's
// frame at 1920 x 1080 off screen, and resident memory.
//   build/bench/kp_bench --benchmark_filter=Desktop
// Goals: first frame under 0.5 s, a showcase frame under 4 ms, memory under 150 MB.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/spawn.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/preference_store.h"
#include "engine/world.h"
#include "screens/engine_showcase.h"

namespace fs = std::filesystem;

namespace {
long ResidentKb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

std::string DataDir() {
    static std::string dir = [] {
        char pattern[] = "/tmp/kp-bench-XXXXXX";
        return std::string(mkdtemp(pattern));
    }();
    return dir;
}

// One whole run of the program that stops after its first frame: an upper bound on the time
// to the first frame, since it also includes shutting down.
void RunToFirstFrame(benchmark::State& state, const std::vector<std::string>& mode, const std::vector<std::string>& env) {
    long rss = 0;
    for (auto _ : state) {
        std::vector<std::string> argv{KP_GAME_BINARY, "--data-dir", DataDir(), "--scene", "EngineShowcase", "--frames", "1"};
        argv.insert(argv.end(), mode.begin(), mode.end());
        auto t0 = std::chrono::steady_clock::now();
        SpawnResult r = RunProgram(argv, env, 30);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (r.exitCode != 0) {
            state.SkipWithError(("the program failed: " + r.err).c_str());
            return;
        }
        state.SetIterationTime(s);
        rss = std::max(rss, r.maxRssKb);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(rss) / 1024.0;
}

void BM_DesktopFirstFrameHeadless(benchmark::State& state) { RunToFirstFrame(state, {"--headless"}, {}); }
BENCHMARK(BM_DesktopFirstFrameHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DesktopFirstFrameOffscreen(benchmark::State& state) { RunToFirstFrame(state, {"--offscreen", "--window", "1920x1080"}, {}); }
BENCHMARK(BM_DesktopFirstFrameOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DesktopFirstFrameWindow(benchmark::State& state) {
    int display = 0;
    for (int n = 150; n < 250; ++n)
        if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) && !fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
            display = n;
            break;
        }
    std::string name = ":" + std::to_string(display);
    int xvfb = display ? StartProgram({"/usr/bin/Xvfb", name, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"}) : -1;
    for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(display)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (xvfb < 0 || !fs::exists("/tmp/.X11-unix/X" + std::to_string(display))) {
        StopProgram(xvfb);
        state.SkipWithError("Xvfb could not start");
        return;
    }
    RunToFirstFrame(state, {"--window", "1280x720"}, {"DISPLAY=" + name, "SDL_AUDIODRIVER=dummy"});
    StopProgram(xvfb);
}
BENCHMARK(BM_DesktopFirstFrameWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// One showcase frame: the game's frame and drawing it into a 1920 x 1080 software picture.
void BM_DesktopShowcaseFrame1080p(benchmark::State& state) {
    Log::SetConsole(false);
    MemoryPreferenceStore store;
    PreferenceStore::SetActive(&store);
    {
        PlatformOptions options;
        options.mode = PlatformMode::Offscreen;
        options.width = 1920;
        options.height = 1080;
        auto platform = CreateSdlPlatform(options);
        World world;
        SceneCatalogue::Register(EngineShowcase::kSceneName, EngineShowcase::Build);
        if (!platform->Ok() || !world.LoadSceneNow("EngineShowcase")) {
            state.SkipWithError("no offscreen platform or no showcase");
            return;
        }
        for (int i = 0; i < 5; ++i) {
            world.Frame(16667);
            platform->Draw();
        }
        for (auto _ : state) {
            world.Frame(16667);
            platform->Draw();
        }
        state.counters["rss_MB"] = static_cast<double>(ResidentKb()) / 1024.0;
    }
    PreferenceStore::SetActive(nullptr);
    Log::SetConsole(true);
}
BENCHMARK(BM_DesktopShowcaseFrame1080p)->Unit(benchmark::kMillisecond);
}  // namespace
