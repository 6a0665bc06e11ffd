// The real program winning the sweets on one data folder, run after run, and ended the ways a
// family ends it: killed at every write, sync and truncate of its store (a power cut there),
// killed at random moments, and stopped by a signal while the well-done screen shows. After
// each, the store opens, its progress never goes backwards, never mixes two saves (the stars
// always match the wins counted), and a win whose stars are in is never lost.
// KP_KILLS sets how many kills (50 unless given; scripts/soak asks for 500).
#include <gtest/gtest.h>
#include <link.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

#include "engine/log.h"
#include "engine/preference_store.h"
#include "tests/support/process.h"
#include "tests/support/sweets_win_script.h"

namespace {
using namespace testing_support;

struct Stored {
    bool open = false, movedAside = false;
    int stars = 0, wins = 0;
    bool flag = false;
};

Stored Read(const std::string& data) {
    SqlitePreferenceStore store(data + "/progress.db");
    return {store.IsOpen(), !store.MovedAsideTo().empty(), store.GetInt("Current Stars"), store.GetInt("currentEasyWins"),
            store.GetInt("Minigame1") != 0};
}

void Prepare(const std::string& data) {
    SqlitePreferenceStore store(data + "/progress.db");
    store.SetInt("Current Stars", 0);
    store.SetInt("lvl1Tut", 0);
    store.Save();
}

// One run of the win; its stdout read line by line while it runs.
struct GameRun {
    pid_t pid = -1;
    int out = -1;
    std::vector<std::string> lines;
    std::thread reader;
    std::mutex mutex;

    std::string errFile;

    GameRun(const std::string& data, const std::string& script, const std::vector<std::string>& extraEnv) : errFile(data + ".err") {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> pointers;
        for (auto& e : env) pointers.push_back(e.data());
        pointers.push_back(nullptr);
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = SpawnArgv(SweetsRun(data, script), pointers.data(), [&](posix_spawn_file_actions_t& actions) {
            posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
            posix_spawn_file_actions_addclose(&actions, fds[0]);
            posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        });
        close(fds[1]);
        out = fds[0];
        reader = std::thread([this] {
            std::string line;
            while (ReadLine(out, line)) {
                std::lock_guard lock(mutex);
                lines.push_back(line);
            }
        });
    }
    bool Saw(const std::string& text) {
        std::lock_guard lock(mutex);
        for (auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    int Finish() {
        int code = Wait(pid);
        reader.join();
        close(out);
        return code;
    }
};

// The shim preloaded into the game. A sanitized game wants its sanitizer's runtime first among
// its libraries, so that runtime (the one this test program runs on, the same build's) leads.
std::string KillShim() {
    std::string preload = "LD_PRELOAD=";
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (!std::strstr(info->dlpi_name, "/libasan.so")) return 0;
            *static_cast<std::string*>(out) += std::string(info->dlpi_name) + ":";
            return 1;
        },
        &preload);
#endif
    return preload + KP_KILL_SHIM;
}

constexpr const char* kStarsIn = "stars added and saved";  // the end of the well-done sequence
constexpr const char* kCounted = "[info] LevelComplete";   // the win counted, its stars to come

class Kill : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        work = new TempDir;
        if (Skipped()) return;
        win = FindSweetsWin(*work, Prepare);
        std::ofstream(*work / "win.txt") << win.script;
    }
    static void TearDownTestSuite() {
        delete work;
        work = nullptr;
    }
    // A run costs some 3 s under the sanitizers, and finding the win a dozen runs: CI's kills run
    // in the normal build, the sanitizer build's only when scripts/soak asks (KP_KILLS); CI's
    // sanitizer build meets the program's signals in QuitAndLock and the store's kills in
    // PreferenceStoreKill.
    static bool Skipped() {
#if defined(__SANITIZE_ADDRESS__)
        return !std::getenv("KP_KILLS");
#else
        return false;
#endif
    }
    void SetUp() override {
        if (Skipped()) GTEST_SKIP() << "kills of the whole program run in the normal build unless KP_KILLS asks";
        ASSERT_FALSE(win.script.empty()) << win.why;
        Prepare(data);
    }
    // After every end: the store opens as it is, the stars match the wins, nothing went back.
    void Check(const std::string& what, bool winKept) {
        ScopedLogCapture log;
        Stored now = Read(data);
        ASSERT_TRUE(now.open) << what;
        ASSERT_FALSE(now.movedAside) << what << ": the store was taken for damaged";
        EXPECT_EQ(now.stars, now.wins) << what << ": a save holds wins without their stars, or two saves mixed";
        EXPECT_GE(now.stars, last.stars) << what << ": progress went backwards";
        EXPECT_LE(now.stars, last.stars + 1) << what;
        if (winKept) { EXPECT_EQ(now.stars, last.stars + 1) << what << ": a win whose stars were in was lost"; }
        if (now.wins > 0) { EXPECT_TRUE(now.flag) << what; }
        EXPECT_FALSE(log->Contains("", LogLevel::Error)) << what;
        last = now;
    }
    std::string Script() const { return *work / "win.txt"; }

    static TempDir* work;
    static SweetsWin win;
    TempDir temp;
    const std::string data = temp / "data";
    Stored last;
};
TempDir* Kill::work = nullptr;
SweetsWin Kill::win;

int Kills() {
    const char* n = std::getenv("KP_KILLS");
    return n ? std::max(1, std::atoi(n)) : 50;
}

TEST_F(Kill, AtEveryStoreWriteAndAtRandomMomentsNothingIsLostOrMixed) {
    // A whole run first: it wins, and says how many store writes a run makes.
    {
        GameRun run(data, Script(), {KillShim(), "KP_KILL_COUNT=" + (temp / "count")});
        ASSERT_EQ(run.Finish(), 0) << ReadFile(run.errFile);
        ASSERT_TRUE(run.Saw(kStarsIn)) << "the script did not win";
        Check("a whole run", true);
    }
    const int writes = std::atoi(ReadFile(temp / "count").c_str());
    ASSERT_GT(writes, 5);
    std::mt19937 rng(20261224);
    const int kills = Kills();
    int atWrites = 0, atRandom = 0;
    for (int k = 0; k < kills; ++k) {
        // Every write of a run in turn, then random moments, alternating once each write was hit.
        const bool atWrite = k < writes || k % 2 == 0;
        std::string what;
        if (atWrite) {
            const int n = 1 + (k < writes ? k : (k / 2) % writes);
            what = "killed at store write " + std::to_string(n) + " of " + std::to_string(writes);
            GameRun run(data, Script(), {KillShim(), "KP_KILL_AT=" + std::to_string(n)});
            int code = run.Finish();
            EXPECT_TRUE(code == -SIGKILL || code == 0) << what << " ended with " << code;
            Check(what, run.Saw(kStarsIn));
            ++atWrites;
        } else {
            const int ms = std::uniform_int_distribution<int>(0, 600)(rng);
            what = "killed " + std::to_string(ms) + " ms in";
            GameRun run(data, Script(), {});
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            kill(run.pid, SIGKILL);
            run.Finish();
            Check(what, run.Saw(kStarsIn));
            ++atRandom;
        }
        if (HasFatalFailure()) return;
    }
    std::printf("kills: %d at store writes (%d a run), %d at random moments; %d wins kept\n", atWrites, writes, atRandom, last.stars);
}

// Logout, shutdown, a closed terminal or Ctrl+C while the stars fly in: the win is kept with
// its stars, never its counter alone.
TEST_F(Kill, ASignalOnTheWellDoneScreenKeepsTheWin) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        GameRun run(data, Script(), {});
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!run.Saw(kCounted) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        kill(run.pid, signal);
        EXPECT_EQ(run.Finish(), 0) << strsignal(signal) << ReadFile(run.errFile);
        Check(std::string(strsignal(signal)) + " on the well-done screen", true);
    }
}
}  // namespace
