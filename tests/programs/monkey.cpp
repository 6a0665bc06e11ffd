// The monkey: every scene the game registers (the boot scene, the activity table's scenes and the
// rest of the scene catalogue), each from a fresh game and from a deep saved game, and every
// level also from its well-done screen, a rank-up, its try-again screen and unlimited play,
// driven headless by seeded random taps, presses, drags (to the screen's edges too), releases,
// back presses and trips to the background; taken to another scene, a case comes back to its own
// after three seconds (the boot case excepted: it is a whole session). Each case runs in a child
// process of its own, so a crash, a sanitizer report, an error the game logs that is not on the
// list below, a scene that stops answering (no frame for a while) or memory that grows through
// the second half of a run is caught and named; the smallest script that replays a failure is
// printed, for `kp_monkey --replay FILE` (and `kestrel-police --headless --scene NAME --script
// FILE` while the run stays in its scene). A case's seed depends on its scene and state only, so
// `--scene NAME` plays what a full run played.
//
//   kp_monkey [--frames N] [--seed N] [--scene NAME]... [--jobs N] [--memory] [--stall SECONDS]
//   kp_monkey --replay FILE --scene NAME --state STATE
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "app/script_command.h"
#include "app/script_runner.h"
#include "core/activities.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/reference_manager.h"
#include "core/scene_names.h"
#include "engine/application.h"
#include "engine/bounded_file.h"
#include "engine/harness.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/preference_store.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"

// A sanitizer report ends a child with a code of its own, told apart from the monkey's answers.
extern "C" const char* __asan_default_options() { return "exitcode=66"; }
extern "C" const char* __ubsan_default_options() { return "exitcode=66"; }

namespace {
constexpr int kReportExit = 66;
// Building the first scene comes before any frame; it has this long.
constexpr double kLoadSeconds = 30;
// Frames in another scene before a case goes back to its own (three seconds).
constexpr long kAwayFrames = 180;
// Frames a scene has to load its pictures on a first visit.
constexpr long kSettleFrames = 60;

// Errors the game logs by design while a monkey plays: each says what it stands for.
const char* const kAllowedErrors[] = {
    // The engine showcase shows the placeholder of a picture not drawn yet, on purpose.
    "showcase/not_drawn_yet.svg\" is missing",
};

enum class State { Fresh, Saved, WellDone, RankUp, TryAgain, Unlimited };
const char* const kStateNames[] = {"fresh", "saved", "well-done", "rank-up", "try-again", "unlimited"};

struct Case {
    std::string scene;
    State state;
};

struct Options {
    long frames = 3000;
    unsigned long long seed = 1;
    std::vector<std::string> scenes;
    bool memory = false;
    double stallSeconds = 1;
    int jobs = 1;
    std::string replay;
    std::string state;
};

// What a child shares with the parent: the frames it has run and the command it is on.
struct Shared {
    std::atomic<long> frames{0};
    std::atomic<long> command{0};
    std::atomic<long> rssStart{0}, rssMid{0}, rssEnd{0};
    char endScene[64] = {};  // where the fingers had taken it by the end
};

long ResidentKb() {
    std::ifstream in("/proc/self/statm");
    long size = 0, resident = 0;
    in >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The script of a random finger: tap, press, drag (a third of them to an edge), release, back
// and background, with short waits between, for about `frames` frames.
std::string RandomScript(unsigned long long seed, long frames) {
    std::mt19937_64 rng(seed);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto coordinate = [&] {
        double v = uniform(0, 1);
        if (uniform(0, 1) < 0.15) v = uniform(0, 1) < 0.5 ? 0 : 1;
        char text[16];
        std::snprintf(text, sizeof text, "%.3f", v);
        return std::string(text);
    };
    std::ostringstream out;
    bool down = false;
    // A little more than asked for: the run stops at its frame count, never for want of script.
    for (double spent = 0; spent < static_cast<double>(frames) * 1.5 + 60;) {
        double pick = uniform(0, 1);
        double wait = uniform(0, 1) < 0.7 ? uniform(0, 0.2) : uniform(0.2, 2);
        if (pick < 0.3) {
            out << "tap " << coordinate() << " " << coordinate() << "\n";
            down = false;
            spent += 2;
        } else if (pick < 0.5) {
            out << "press " << coordinate() << " " << coordinate() << "\n";
            down = true;
            spent += 1;
        } else if (pick < 0.75) {
            double seconds = uniform(0, 0.6);
            out << "drag-to " << coordinate() << " " << coordinate() << " " << static_cast<int>(seconds * 1000) / 1000.0 << "\n";
            spent += seconds * 60 + 1;
        } else if (pick < 0.88) {
            if (down) out << "release\n";
            down = false;
            spent += 1;
        } else if (pick < 0.95) {
            out << "back\n";
            spent += 1;
        } else {
            out << "background " << static_cast<int>(uniform(0.05, 1.5) * 100) / 100.0 << "\n";
            spent += 60;
        }
        out << "wait " << static_cast<int>(wait * 1000) / 1000.0 << "\n";
        spent += wait * 60;
    }
    return out.str();
}

// The finger of a script, fed as the program feeds it.
class MonkeyHost : public ScriptHost {
public:
    void SetScriptPointer(bool down, Vector2 screen) override { Input::FeedPointer(down, screen); }
    bool Screenshot(const std::string&) override { return true; }
};

// A deep saved game: tutorials done, every difficulty open, a good way up the ranks.
void DeepSave(PreferenceStore& store, State state) {
    store.SetInt("Current Stars", state == State::Unlimited ? 600 : 37);
    store.SetInt("Current Rank", state == State::Unlimited ? 10 : 3);
    for (const Activity& a : Activities::All()) {
        if (a.slot == 0) continue;
        store.SetInt("Lvl_" + std::to_string(a.slot) + " - Difficulty", a.difficulties);
        store.SetInt("lvl" + std::to_string(a.slot) + "Tut", 0);
    }
    store.SetInt("firstTimeTut", 0);
    store.SetInt("hasRated", 1);
}

LevelManager* Level() {
    ReferenceManager* refs = ReferenceManager::Main();
    SceneObject* level = refs && refs->Level ? refs->Level.get() : SceneObject::Find("Level");
    return level ? level->GetComponent<LevelManager>() : nullptr;
}

bool Allowed(const std::string& line) {
    return std::any_of(std::begin(kAllowedErrors), std::end(kAllowedErrors),
                       [&](const char* a) { return line.find(a) != std::string::npos; });
}

// The errors off the list, the first few kept: a capture of every line would grow with the run
// and read as the game's memory growing.
class UnexpectedErrors : public LogSink {
public:
    void Write(LogLevel level, const std::string& line) override {
        if (level != LogLevel::Error || Allowed(line)) return;
        std::lock_guard lock(mutex);
        if (count++ < 5) first.push_back(line);
    }
    int Report() {
        std::lock_guard lock(mutex);
        for (const auto& line : first) std::printf("unexpected error: %s\n", line.c_str());
        return count;
    }

private:
    std::mutex mutex;
    int count = 0;
    std::vector<std::string> first;
};

// One case, in this process: answers 0 when it passed, else prints why and answers 1. A case
// whose state the scene has no part for (no level) answers 3.
int RunCase(const Case& c, const std::string& script, long frames, Shared& shared) {
    Log::SetConsole(false);
    std::string error;
    auto commands = ParseScript(script, error);
    if (!commands) {
        std::printf("bad script: %s\n", error.c_str());
        return 1;
    }
    Harness h;
    RegisterGameScenes();
    auto errors = std::make_shared<UnexpectedErrors>();
    Log::AddSink(errors);
    if (c.state != State::Fresh) DeepSave(h.prefs(), c.state);
    const Activity* activity = Activities::ByScene(c.scene);
    if (c.state == State::Unlimited) {
        if (!activity || !activity->unlimited) return 3;
    }
    if (!h.LoadScene(c.scene)) {
        std::printf("the scene \"%s\" does not load\n", c.scene.c_str());
        return 1;
    }
    h.Step();
    if (c.state == State::Unlimited && GameManager::instance) {
        GameManager::instance->unlimitedMatchSweets = true;
        h.LoadScene(c.scene);
        h.Step();
    }
    if (c.state == State::WellDone || c.state == State::RankUp || c.state == State::TryAgain) {
        LevelManager* level = Level();
        if (!level || !GameManager::instance) return 3;
        h.Advance(4);  // past the your-turn caption, as a child would be
        if (c.state == State::TryAgain) level->ShowTryAgainScreen();
        else {
            if (c.state == State::RankUp && GameManager::instance->nextRank)
                GameManager::instance->currentStars = GameManager::instance->nextRank->StarsToThisRank - 1;
            level->CompleteLevel(c.state == State::RankUp ? 3 : 5);
        }
        h.Step();
    }
    MonkeyHost host;
    ScriptRunner runner(std::move(*commands), host);
    shared.rssStart = ResidentKb();
    long away = 0, remeasureAt = -1;
    std::set<std::string> seen;
    for (long f = 0; f < frames; ++f) {
        if (runner.BeforeFrame()) break;
        h.Step();
        // The game may ask to quit (the menu's back key): a program would end here, the monkey plays on.
        Application::ClearQuitRequest();
        // Taken elsewhere (the back key, a button), the fingers come back after a while, so most
        // frames are the case's scene's and not the menu's; the boot case is the whole session.
        if (c.scene != SceneNames::kBoot && SceneManager::ActiveSceneName() != c.scene) {
            if (++away >= kAwayFrames) {
                h.LoadScene(c.scene);
                away = 0;
            }
        } else away = 0;
        shared.frames = f + 1;
        shared.command = static_cast<long>(runner.Index());
        // Memory is measured from the middle, or from a little after a first visit to a scene in
        // the second half: its pictures load once, which is no growth.
        if (seen.insert(SceneManager::ActiveSceneName()).second && f >= frames / 2) remeasureAt = f + kSettleFrames;
        if (f == frames / 2 || f == remeasureAt) shared.rssMid = ResidentKb();
    }
    shared.rssEnd = ResidentKb();
    std::snprintf(shared.endScene, sizeof shared.endScene, "%s", SceneManager::ActiveSceneName().c_str());
    Input::FeedPointer(false, {0, 0});
    return errors->Report() ? 1 : 0;
}

struct Outcome {
    int code = 0;     // RunCase's answer, 2 for a crash, 4 for a stall
    std::string why;  // what the child printed, or the signal
    long frames = 0, command = 0;
    long rssStart = 0, rssMid = 0, rssEnd = 0;
    std::string endScene;
};

long Threads() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Threads:", 0) == 0) return std::atol(line.c_str() + 8);
    return 0;
}

// A case running in a child process: a crash or a hang there ends the child, not the monkey.
struct Child {
    size_t index = 0;
    pid_t pid = -1;
    int out = -1;  // the read end of the child's stdout, -1 once it ended
    Shared* shared = nullptr;
    std::string output;
    long lastFrames = -1;
    std::chrono::steady_clock::time_point lastChange = std::chrono::steady_clock::now();
};

// Every case with its script, `jobs` at a time, a child process each; answers the outcomes in
// case order. The monkey waits on its children from this one thread: a fork while another
// thread held a lock (the sanitizers' allocator has no guard for that) left the child waiting
// on it for ever.
std::vector<Outcome> RunChildren(const std::vector<Case>& cases, const std::vector<std::string>& scripts, long frames, double stallSeconds,
                                 int jobs) {
    std::vector<Outcome> outcomes(cases.size());
    if (const long threads = Threads(); threads != 1) {
        for (Outcome& o : outcomes) o.code = 1, o.why = "the monkey forks from " + std::to_string(threads) + " threads; it must have one";
        return outcomes;
    }
    std::vector<Child> running;
    size_t next = 0;
    // `stalledFor`: the seconds it went without a frame when it was stopped for it, else 0.
    auto finish = [&](Child& ch, int status, double stalledFor) {
        // The child has ended: what it printed is all in the pipe.
        char buf[4096];
        ssize_t n;
        while (ch.out >= 0 && (n = read(ch.out, buf, sizeof buf)) > 0) ch.output.append(buf, static_cast<size_t>(n));
        if (ch.out >= 0) close(ch.out);
        Outcome& o = outcomes[ch.index];
        const long now = ch.shared->frames;
        if (stalledFor > 0) o.code = 4, o.why = "no frame for " + std::to_string(stalledFor) + " s after frame " + std::to_string(now);
        else if (WIFSIGNALED(status)) o.code = 2, o.why = std::string("crashed: ") + strsignal(WTERMSIG(status));
        else o.code = WEXITSTATUS(status);
        // The report itself went to stderr, which the child shares with the monkey.
        if (o.code == kReportExit) o.why = "a sanitizer report (above)";
        if (o.why.empty()) o.why = ch.output;
        o.frames = now;
        o.command = ch.shared->command;
        o.rssStart = ch.shared->rssStart;
        o.rssMid = ch.shared->rssMid;
        o.rssEnd = ch.shared->rssEnd;
        o.endScene = ch.shared->endScene;
        munmap(ch.shared, sizeof(Shared));
    };
    while (next < cases.size() || !running.empty()) {
        while (next < cases.size() && running.size() < static_cast<size_t>(std::max(1, jobs))) {
            Child ch;
            ch.index = next++;
            void* memory = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
            int fds[2];
            if (memory == MAP_FAILED || pipe(fds) != 0) {
                outcomes[ch.index].code = 1;
                outcomes[ch.index].why = "no pipe or shared memory for the child";
                if (memory != MAP_FAILED) munmap(memory, sizeof(Shared));
                continue;
            }
            ch.shared = new (memory) Shared();
            std::fflush(stdout);
            ch.pid = fork();
            if (ch.pid == 0) {
                close(fds[0]);
                dup2(fds[1], 1);
                int code = RunCase(cases[ch.index], scripts[ch.index], frames, *ch.shared);
                std::fflush(stdout);
                _exit(code);
            }
            close(fds[1]);
            ch.out = fds[0];
            running.push_back(std::move(ch));
        }
        std::vector<pollfd> watched;
        std::vector<Child*> owners;
        for (Child& ch : running)
            if (ch.out >= 0) watched.push_back({ch.out, POLLIN, 0}), owners.push_back(&ch);
        poll(watched.data(), watched.size(), 20);
        for (size_t k = 0; k < watched.size(); ++k) {
            if (!watched[k].revents) continue;
            Child& ch = *owners[k];
            char buf[4096];
            ssize_t n = read(ch.out, buf, sizeof buf);
            if (n > 0) ch.output.append(buf, static_cast<size_t>(n));
            else close(ch.out), ch.out = -1;
        }
        for (size_t i = 0; i < running.size();) {
            Child& ch = running[i];
            int status = 0;
            bool ended = waitpid(ch.pid, &status, WNOHANG) == ch.pid;
            double stalledFor = 0;
            if (!ended) {
                const long now = ch.shared->frames;
                // Building the scene comes before the first frame; the clock starts with frames.
                const double limit = now > 0 ? stallSeconds : kLoadSeconds;
                if (now != ch.lastFrames) {
                    ch.lastFrames = now;
                    ch.lastChange = std::chrono::steady_clock::now();
                } else if (std::chrono::duration<double>(std::chrono::steady_clock::now() - ch.lastChange).count() > limit) {
                    kill(ch.pid, SIGKILL);
                    waitpid(ch.pid, &status, 0);
                    ended = true;
                    stalledFor = limit;
                }
            }
            if (!ended) {
                ++i;
                continue;
            }
            finish(ch, status, stalledFor);
            running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return outcomes;
}

Outcome RunChild(const Case& c, const std::string& script, long frames, double stallSeconds) {
    return RunChildren({c}, {script}, frames, stallSeconds, 1)[0];
}

bool Failed(const Outcome& o) { return o.code != 0 && o.code != 3; }

// The first `count` commands of a script, as text.
std::string Prefix(const std::string& script, long count) {
    std::istringstream in(script);
    std::string line, out;
    long commands = 0;
    while (commands < count && std::getline(in, line)) {
        out += line + "\n";
        ++commands;
    }
    return out;
}

// The shortest start of the script that still fails (a bisection over its length).
std::string Shrink(const Case& c, const std::string& script, long failedAt, long frames, double stall) {
    long lo = 0, hi = failedAt + 1;
    while (lo + 1 < hi) {
        long mid = (lo + hi) / 2;
        if (Failed(RunChild(c, Prefix(script, mid), frames, stall))) hi = mid;
        else lo = mid;
    }
    return Prefix(script, hi);
}

// A case's own seed, the same whichever cases run beside it: `--scene` replays what a full run did.
unsigned long long CaseSeed(unsigned long long seed, const Case& c) {
    return seed * 1000003ull + std::hash<std::string>{}(c.scene + "|" + kStateNames[static_cast<int>(c.state)]);
}

std::vector<Case> AllCases(const std::vector<std::string>& only) {
    Harness h;
    RegisterGameScenes();
    std::vector<std::string> scenes = SceneCatalogue::Names();
    // The boot scene first, as the game starts.
    std::stable_partition(scenes.begin(), scenes.end(), [](const std::string& s) { return s == SceneNames::kBoot; });
    std::vector<Case> cases;
    for (const auto& s : scenes) {
        if (!only.empty() && std::find(only.begin(), only.end(), s) == only.end()) continue;
        cases.push_back({s, State::Fresh});
        cases.push_back({s, State::Saved});
        if (Activities::ByScene(s))
            for (State st : {State::WellDone, State::RankUp, State::TryAgain, State::Unlimited}) cases.push_back({s, st});
    }
    return cases;
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--frames") o.frames = std::atol(next().c_str());
        else if (a == "--seed") o.seed = std::strtoull(next().c_str(), nullptr, 10);
        else if (a == "--scene") o.scenes.push_back(next());
        else if (a == "--memory") o.memory = true;
        else if (a == "--jobs") o.jobs = std::atoi(next().c_str());
        else if (a == "--stall") o.stallSeconds = std::atof(next().c_str());
        else if (a == "--replay") o.replay = next();
        else if (a == "--state") o.state = next();
        else {
            std::fprintf(stderr, "kp_monkey: unknown option \"%s\"\n", a.c_str());
            return false;
        }
    }
    return o.frames > 0;
}
}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Options o;
    if (!ParseArgs(argc, argv, o)) return 2;
    if (!o.replay.empty()) {
        std::string script, error;
        if (o.scenes.size() != 1 || !BoundedFile::Read(o.replay, BoundedFile::kTextCap, script, error)) {
            std::fprintf(stderr, "kp_monkey: --replay FILE needs one --scene and a readable file (%s)\n", error.c_str());
            return 2;
        }
        auto state = std::find(std::begin(kStateNames), std::end(kStateNames), o.state);
        Case c{o.scenes[0], state == std::end(kStateNames) ? State::Fresh : static_cast<State>(state - std::begin(kStateNames))};
        Outcome r = RunChild(c, script, 1'000'000, o.stallSeconds);
        std::printf("replay %s: %s %s\n", o.replay.c_str(), Failed(r) ? "FAILED" : "passed", Failed(r) ? r.why.c_str() : "");
        return Failed(r) ? 1 : 0;
    }

    std::vector<Case> cases = AllCases(o.scenes);
    // Cases run side by side, a child process each; what they found is reported in case order.
    std::vector<std::string> scripts(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) scripts[i] = RandomScript(CaseSeed(o.seed, cases[i]), o.frames);
    const std::vector<Outcome> outcomes = RunChildren(cases, scripts, o.frames, o.stallSeconds, o.jobs);

    long totalFrames = 0, run = 0;
    int crashes = 0, reports = 0, errors = 0, stalls = 0, growths = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const unsigned long long seed = CaseSeed(o.seed, c);
        const std::string& script = scripts[i];
        const Outcome& r = outcomes[i];
        if (r.code == 3) continue;  // a state the scene has no part for
        ++run;
        totalFrames += r.frames;
        double growth = r.rssMid > 0 ? 100.0 * static_cast<double>(r.rssEnd - r.rssMid) / static_cast<double>(r.rssMid) : 0;
        bool grew = o.memory && growth > 5;
        const std::string moved = r.endScene.empty() || r.endScene == c.scene ? "" : ", ended in " + r.endScene;
        std::printf("%-28s %-10s %7ld frames, memory %+.1f%% over the second half (%ld kB)%s%s\n", c.scene.c_str(),
                    kStateNames[static_cast<int>(c.state)], r.frames, growth, r.rssEnd, moved.c_str(), grew ? "  GREW" : "");
        if (grew) ++growths;
        if (!Failed(r)) continue;
        if (r.code == 2) ++crashes;
        else if (r.code == 4) ++stalls;
        else if (r.code == kReportExit) ++reports;
        else ++errors;
        std::printf("FAILED: scene \"%s\" from %s, seed %llu: %s\n", c.scene.c_str(), kStateNames[static_cast<int>(c.state)], seed,
                    r.why.c_str());
        std::string smallest = Shrink(c, script, r.command, o.frames, o.stallSeconds);
        std::printf("the smallest script that replays it (kp_monkey --scene \"%s\" --state %s --replay FILE):\n%s-- end of script\n",
                    c.scene.c_str(), kStateNames[static_cast<int>(c.state)], smallest.c_str());
    }
    std::printf("monkey: %ld cases, %ld frames, crashes %d, reports %d, unexpected errors %d, stalls %d, memory growths %d\n", run,
                totalFrames, crashes, reports, errors, stalls, growths);
    return crashes + reports + errors + stalls + growths == 0 ? 0 : 1;
}
