// The desktop program: start to first frame (headless, off screen, and in an Xvfb window: the
// showcase and a player's start at the boot scene), the showcase's frame at 1920 x 1080 off
// screen, and resident memory.
//   build/bench/kp_bench --benchmark_filter=Desktop
// Goals: a window's first frame within 0.3 s of the start, a showcase frame under 4 ms, memory
// under 150 MB.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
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

// A run of the program that stops after its first frame. Timed from the start to the line it
// writes once that frame is shown; a headless run shows nothing, so it is timed to its end (which
// includes shutting down).
struct FirstFrameRun {
    double seconds = -1;
    long maxRssKb = 0;
    std::string failure;
};

FirstFrameRun RunOnce(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    FirstFrameRun run;
    std::vector<std::string> environment = testing_support::EnvironmentWith(env);
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    char errPattern[] = "/tmp/kp-bench-err-XXXXXX";
    int errFd = mkstemp(errPattern);
    int fds[2];
    if (errFd < 0 || pipe(fds) != 0) {
        if (errFd >= 0) {
            close(errFd);
            unlink(errPattern);
        }
        run.failure = "no pipe or temporary file";
        return run;
    }
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = testing_support::SpawnArgv(argv, envp.data(), [&](posix_spawn_file_actions_t& actions) {
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    });
    close(fds[1]);
    close(errFd);
    std::string pending;
    char chunk[4096];
    while (pid > 0) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 30000) <= 0) {
            kill(pid, SIGKILL);
            run.failure = "no output for 30 s";
            break;
        }
        ssize_t n = read(fds[0], chunk, sizeof chunk);
        if (n <= 0) break;
        pending.append(chunk, static_cast<size_t>(n));
        if (run.seconds < 0 && pending.find("Platform: first frame shown") != std::string::npos)
            run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    close(fds[0]);
    int status = 0;
    struct rusage usage {};
    if (pid <= 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        if (run.failure.empty()) run.failure = "the program failed: " + testing_support::ReadFile(errPattern);
    unlink(errPattern);
    if (run.seconds < 0) run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.maxRssKb = usage.ru_maxrss;
    return run;
}

void RunToFirstFrame(benchmark::State& state, const std::vector<std::string>& mode, const std::vector<std::string>& env,
                     const std::string& scene = "EngineShowcase") {
    long rss = 0;
    for (auto _ : state) {
        std::vector<std::string> argv{KP_GAME_BINARY, "--data-dir", DataDir(), "--scene", scene, "--frames", "1"};
        argv.insert(argv.end(), mode.begin(), mode.end());
        FirstFrameRun r = RunOnce(argv, env);
        if (!r.failure.empty()) {
            state.SkipWithError(r.failure.c_str());
            return;
        }
        state.SetIterationTime(r.seconds);
        rss = std::max(rss, r.maxRssKb);
    }
    state.counters["peak_rss_MB"] = static_cast<double>(rss) / 1024.0;
}

void BM_DesktopFirstFrameHeadless(benchmark::State& state) { RunToFirstFrame(state, {"--headless"}, {}); }
BENCHMARK(BM_DesktopFirstFrameHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_DesktopFirstFrameOffscreen(benchmark::State& state) { RunToFirstFrame(state, {"--offscreen", "--window", "1920x1080"}, {}); }
BENCHMARK(BM_DesktopFirstFrameOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A window on an Xvfb display of its own, for the run of `scene`.
void RunToFirstFrameInWindow(benchmark::State& state, const std::string& scene) {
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
    RunToFirstFrame(state, {"--window", "1280x720"}, {"DISPLAY=" + name, "SDL_AUDIODRIVER=dummy"}, scene);
    StopProgram(xvfb);
}

void BM_DesktopFirstFrameWindow(benchmark::State& state) { RunToFirstFrameInWindow(state, "EngineShowcase"); }
BENCHMARK(BM_DesktopFirstFrameWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A player's start: the boot scene, with its persistent objects, sounds and voices.
void BM_DesktopFirstFrameWindowBoot(benchmark::State& state) { RunToFirstFrameInWindow(state, "Boot"); }
BENCHMARK(BM_DesktopFirstFrameWindowBoot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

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
