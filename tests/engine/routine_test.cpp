// Timed routines: every kind of wait, every way a routine stops, and frames freed when abandoned.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/harness.h"
#include "engine/log.h"
#include "engine/time.h"
#include "tests/engine/recorder.h"

using ::testing::ElementsAre;

namespace {

// Counts routine frames alive: a local of this type lives exactly as long as its frame.
int liveFrames = 0;
// Copying is deleted because a copy would lower the count when destroyed without having raised it.
struct FrameGuard {
    FrameGuard() { ++liveFrames; }
    ~FrameGuard() { --liveFrames; }
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
};

// Has no hooks of its own; it only gives routines a component to belong to.
class Host : public Component {};

// endFrame is written only after the wait, so a caller that starts it at -1 can tell a waiting
// routine from a finished one. The pointer must stay valid until the routine ends or is stopped.
Routine WaitThenNote(WaitSeconds wait, int64_t* endFrame) {
    FrameGuard guard;
    co_await wait;
    *endFrame = Time::frameCount;
}

Routine WaitRealThenNote(WaitRealSeconds wait, int64_t* endFrame) {
    FrameGuard guard;
    co_await wait;
    *endFrame = Time::frameCount;
}

// The wait comes before the note, so a routine started before the first step writes "frame 1"
// first and nothing at the start.
Routine NoteFrames(Journal* journal, int times) {
    FrameGuard guard;
    for (int i = 0; i < times; ++i) {
        co_await NextFrame{};
        journal->push_back("frame " + std::to_string(Time::frameCount));
    }
}

Routine UntilThenNote(const bool* flag, int64_t* endFrame) {
    FrameGuard guard;
    // The lambda holds the pointer, not the value, so a change the test makes between frames is
    // seen at the next check.
    co_await WaitUntil{[flag] { return *flag; }};
    *endFrame = Time::frameCount;
}

Routine WhileThenNote(const bool* flag, int64_t* endFrame) {
    FrameGuard guard;
    co_await WaitWhile{[flag] { return *flag; }};
    *endFrame = Time::frameCount;
}

Routine Child(Journal* journal, float seconds) {
    FrameGuard guard;
    journal->push_back("child begins");
    co_await WaitSeconds{seconds};
    journal->push_back("child ends " + std::to_string(Time::frameCount));
}

Routine Parent(Journal* journal) {
    FrameGuard guard;
    journal->push_back("parent begins");
    co_await Child(journal, 0.5f);
    journal->push_back("parent resumes " + std::to_string(Time::frameCount));
    co_await Routine{};  // an empty routine does not hold the parent up
    journal->push_back("parent ends " + std::to_string(Time::frameCount));
}

Routine Grandparent(Journal* journal) {
    FrameGuard guard;
    co_await Parent(journal);
    journal->push_back("grandparent ends");
}

// Has no end of its own: its guard is released only when the frame is destroyed from outside,
// which is what the stopping tests look for.
Routine Ticker(int* ticks) {
    FrameGuard guard;
    for (;;) {
        co_await NextFrame{};
        ++*ticks;
    }
}

// Keeps two frames alive, its own and that of the Ticker it awaits. Stopping the outer one must
// free both.
Routine NestedTicker(int* ticks) {
    FrameGuard guard;
    co_await Ticker(ticks);
}

Routine StopsItself(Component* host, int* ticks) {
    FrameGuard guard;
    co_await NextFrame{};
    ++*ticks;
    // The routine is running while it is stopped, so its frame has to last until the next
    // co_await.
    host->StopAllRoutines();
    ++*ticks;  // runs on to the next wait, then never resumes
    co_await NextFrame{};
    ++*ticks;
}

// Starts a routine that must end this frame, after LateUpdate.
class EndOfFrameHost : public Component {
public:
    explicit EndOfFrameHost(Journal& journal) : journal(&journal) {}
    // Starting from Update on frame 1 leaves LateUpdate of that frame still to come, so the
    // journal shows which of the two runs first.
    void Update() override {
        if (Time::frameCount == 1) StartRoutine(AtEnd(journal));
    }
    void LateUpdate() override { journal->push_back("LateUpdate " + std::to_string(Time::frameCount)); }
    Journal* journal;
    static Routine AtEnd(Journal* journal) {
        co_await EndOfFrame{};
        journal->push_back("end of frame " + std::to_string(Time::frameCount));
    }
};

Host& MakeHost(const std::string& name = "Host") { return SceneObject::Create(name).AddComponent<Host>(); }

class Routines : public ::testing::Test {
protected:
    void SetUp() override { liveFrames = 0; }
    // Runs while the world is still alive, so its teardown cannot hide a leak. A test that starts
    // an endless routine must therefore stop it before it returns.
    void TearDown() override { EXPECT_EQ(liveFrames, 0) << "a routine frame outlived its stop"; }
    Journal journal;  // outlives the world, whose teardown still delivers OnDestroy
    Harness h;
};

// The frames follow from seconds * 60 / scale: 1.5 s at scale 0.5 is 180, 1 s at scale 2 is 30. A
// wait of 0 s still ends on frame 1, not inside StartRoutine.
TEST(RoutineCases, ScaledSecondsEndOnTheExactFrame) {
    struct Case {
        float seconds, timeScale;
        int64_t endFrame;
    };
    // 1.5 s at 1/60 s frames ends on frame 90, not 91: game time is kept in whole microseconds.
    const Case cases[] = {{1.5f, 1, 90}, {1.5f, 0.5f, 180}, {1.0f, 2, 30}, {0.0f, 1, 1}, {0.25f, 1, 15}};
    for (const auto& c : cases) {
        // A new Harness for each case starts the frame count over, so the expected frames are
        // absolute.
        Harness local;
        liveFrames = 0;
        Time::timeScale = c.timeScale;
        int64_t endFrame = -1;
        MakeHost().StartRoutine(WaitThenNote(WaitSeconds{c.seconds}, &endFrame));
        // Stops one frame short, where the wait must still be running; the single step after it
        // must end it. Together they rule out a frame too early or too late.
        local.Step(static_cast<int>(c.endFrame) - 1);
        EXPECT_EQ(endFrame, -1) << c.seconds << " s at scale " << c.timeScale;
        local.Step();
        EXPECT_EQ(endFrame, c.endFrame) << c.seconds << " s at scale " << c.timeScale;
        EXPECT_EQ(liveFrames, 0);
    }
}

TEST_F(Routines, ScaledSecondsStandStillAtTimeScaleZero) {
    int64_t endFrame = -1;
    Time::timeScale = 0;
    MakeHost().StartRoutine(WaitThenNote(WaitSeconds{0.1f}, &endFrame));
    // 120 frames at scale 0 use up none of the wait. At scale 1 the 0.1 s then takes 6 frames, so
    // it ends on 126.
    h.Step(120);
    EXPECT_EQ(endFrame, -1);
    Time::timeScale = 1;
    h.Step(6);
    EXPECT_EQ(endFrame, 126);
}

TEST(RoutineCases, RealSecondsIgnoreTheTimeScale) {
    for (float scale : {0.0f, 0.5f, 3.0f}) {
        Harness local;
        Time::timeScale = scale;
        int64_t endFrame = -1;
        MakeHost().StartRoutine(WaitRealThenNote(WaitRealSeconds{1.5f}, &endFrame));
        // 1.5 s is 90 frames of 1/60 s at each scale, even at 0, where a scaled wait would never
        // end.
        local.Step(90);
        EXPECT_EQ(endFrame, 90) << "scale " << scale;
    }
}

TEST_F(Routines, NextFrameResumesOncePerFrame) {
    MakeHost().StartRoutine(NoteFrames(&journal, 3));
    // Two steps more than the routine needs, to show that it writes nothing once it has ended.
    h.Step(5);
    EXPECT_THAT(journal, ElementsAre("frame 1", "frame 2", "frame 3"));
}

TEST_F(Routines, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    SceneObject::Create("Host").AddComponent<EndOfFrameHost>(journal);
    h.Step(2);
    // Frame 2 has only its LateUpdate: the routine ended in frame 1 and Update starts no other.
    EXPECT_THAT(journal, ElementsAre("LateUpdate 1", "end of frame 1", "LateUpdate 2"));
}

TEST_F(Routines, PredicateWaitsEndTheFrameTheyHold) {
    bool flag = false;
    int64_t untilEnd = -1, whileEnd = -1;
    auto& host = MakeHost();
    host.StartRoutine(UntilThenNote(&flag, &untilEnd));
    host.StartRoutine(WhileThenNote(&flag, &whileEnd));
    h.Step(4);
    EXPECT_EQ(untilEnd, -1);
    EXPECT_EQ(whileEnd, 1);  // the flag was already false: over at the first chance
    // Set between frames 4 and 5, so the check in frame 5 is the first to see it.
    flag = true;
    h.Step();
    EXPECT_EQ(untilEnd, 5);
}

TEST_F(Routines, AwaitedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    MakeHost().StartRoutine(Grandparent(&journal));
    // A routine runs at once up to its first wait, through the routines it awaits.
    EXPECT_THAT(journal, ElementsAre("parent begins", "child begins"));
    // The child's 0.5 s ends on frame 30, and each waiting parent goes on in that same frame: a
    // level of nesting costs no extra frame. The ten steps left over must add nothing.
    h.Step(40);
    EXPECT_THAT(journal,
                ElementsAre("parent begins", "child begins", "child ends 30", "parent resumes 30", "parent ends 30", "grandparent ends"));
}

// Each way a routine stops: it never resumes, and its frame (and those it awaits) is freed at once.
TEST(RoutineCases, EveryWayOfStoppingEndsTheRoutineForGood) {
    struct Case {
        const char* how;
        // Gets both the host and the handle, and each case uses the one it needs. The name "Tick"
        // in the case by name must match the one given to StartRoutine below.
        std::function<void(Host&, RoutineHandle)> stop;
        bool nested;
        int lastFrames = 0;  // destruction waits for the end of the frame: one more tick
    };
    const Case cases[] = {
        {"by handle", [](Host& host, RoutineHandle r) { host.StopRoutine(r); }, false},
        {"by name", [](Host& host, RoutineHandle) { host.StopRoutine("Tick"); }, false},
        {"all", [](Host& host, RoutineHandle) { host.StopAllRoutines(); }, false},
        {"object destroyed", [](Host& host, RoutineHandle) { Destroy(host.sceneObject()); }, false, 1},
        {"parent destroyed", [](Host& host, RoutineHandle) { Destroy(host.transform().Parent()->sceneObject()); }, false, 1},
        {"starter destroyed", [](Host& host, RoutineHandle) { Destroy(host); }, false, 1},
        {"object deactivated", [](Host& host, RoutineHandle) { host.sceneObject().SetActive(false); }, false},
        {"parent deactivated", [](Host& host, RoutineHandle) { host.transform().Parent()->sceneObject().SetActive(false); }, false},
        {"nested, by handle", [](Host& host, RoutineHandle r) { host.StopRoutine(r); }, true},
        {"nested, object destroyed", [](Host& host, RoutineHandle) { Destroy(host.sceneObject()); }, true, 1},
        {"nested, object deactivated", [](Host& host, RoutineHandle) { host.sceneObject().SetActive(false); }, true},
    };
    for (const auto& c : cases) {
        Harness local;
        liveFrames = 0;
        auto& parent = SceneObject::Create("Parent");
        // The host sits under a parent so that destroying or deactivating the parent can be tried
        // as well.
        auto& host = SceneObject::Create("Host", parent).AddComponent<Host>();
        int ticks = 0;
        auto handle = host.StartRoutine("Tick", c.nested ? NestedTicker(&ticks) : Ticker(&ticks));
        local.Step(3);
        ASSERT_EQ(ticks, 3) << c.how;
        c.stop(host, handle);
        local.Step(3);
        // Three ticks came before the stop. A destroyed object still gets one in the next frame,
        // which makes 4; the other ways stay at 3.
        EXPECT_EQ(ticks, 3 + c.lastFrames) << c.how;
        EXPECT_EQ(liveFrames, 0) << c.how;
        EXPECT_EQ(local.world().RoutineCount(), 0) << c.how;
        // Coming back does not bring the routine back.
        if (SceneObject::Find("Parent")) SceneObject::Find("Parent")->SetActive(true);
        // What is left depends on the case: the parent may be gone, or be there without its child,
        // so both are checked before the child is made active again.
        if (auto* obj = SceneObject::Find("Parent"); obj && obj->transform.ChildCount() > 0)
            obj->transform.GetChild(0).sceneObject().SetActive(true);
        local.Step(3);
        EXPECT_EQ(ticks, 3 + c.lastFrames) << c.how;
    }
}

TEST_F(Routines, StoppingOneRoutineLeavesTheOthers) {
    auto& host = MakeHost();
    int a = 0, b = 0, c = 0;
    auto ha = host.StartRoutine(Ticker(&a));
    host.StartRoutine("B", Ticker(&b));
    host.StartRoutine("C", Ticker(&c));
    h.Step(2);
    host.StopRoutine(ha);
    host.StopRoutine("B");
    // The routine behind ha is already gone, so this call must not reach "C", the one still
    // running.
    host.StopRoutine(ha);  // a stale handle is harmless
    host.StopRoutine("No such routine");
    h.Step(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    // Two ticks before the stops and two after: "C" missed no frame.
    EXPECT_EQ(c, 4);
    // "C" never ends by itself, and TearDown expects no frame alive.
    host.StopAllRoutines();
}

TEST_F(Routines, StopAllStopsOnlyTheRoutinesOfThatComponent) {
    auto& obj = SceneObject::Create("Host");
    // Two components on one object: stopping goes by component, so the second keeps ticking, 1 + 2
    // = 3 times, while the first stays at 1.
    auto& first = obj.AddComponent<Host>();
    auto& second = obj.AddComponent<Host>();
    int a = 0, b = 0;
    first.StartRoutine(Ticker(&a));
    second.StartRoutine(Ticker(&b));
    h.Step();
    first.StopAllRoutines();
    h.Step(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    second.StopAllRoutines();
}

TEST_F(Routines, RoutineCanStopItself) {
    int ticks = 0;
    auto& host = MakeHost();
    host.StartRoutine(StopsItself(&host, &ticks));
    h.Step(4);
    // One tick before the stop and one after it, in the same frame. The third, behind the next
    // wait, is never reached.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(h.world().RoutineCount(), 0);
}

TEST_F(Routines, RoutineOnAnInactiveObjectNeverStarts) {
    auto& host = MakeHost();
    host.sceneObject().SetActive(false);
    ScopedLogCapture log;
    int ticks = 0;
    auto handle = host.StartRoutine(Ticker(&ticks));
    // A refused start gives back an empty handle, so the caller can test for it.
    EXPECT_FALSE(handle);
    EXPECT_TRUE(log->Contains("inactive", LogLevel::Warning));
    host.sceneObject().SetActive(true);
    // Making the object active later must not start the refused routine after all.
    h.Step(2);
    EXPECT_EQ(ticks, 0);
}

// A predicate that stops its own routine is still running: what it captured must outlive the call.
bool probeFreed = false;
// Taken from probeFreed inside the predicate, just after the stop. True would mean that the
// captures died while the lambda was still using them.
bool probeFreedDuringCall = false;

Routine UntilThatStopsItself(Host* host, void (*stop)(Host&)) {
    FrameGuard guard;
    // The deleter reports the moment the last owner lets go, which shows when the predicate's
    // captures are destroyed.
    std::shared_ptr<int> probe(new int(0), [](int* p) {
        probeFreed = true;
        delete p;
    });
    // The probe is moved in, not copied, so the routine's own local no longer keeps it alive and
    // its life follows the predicate.
    WaitUntil wait{[host, stop, probe = std::move(probe)] {
        stop(*host);
        (void)probe;
        probeFreedDuringCall = probeFreed;
        // Asks to go on waiting, so only the stop can end this routine.
        return false;
    }};
    co_await std::move(wait);
}

TEST(RoutineCases, PredicateThatStopsItsOwnRoutineOutlivesTheCall) {
    struct Case {
        const char* how;
        void (*stop)(Host&);
    };
    const Case cases[] = {
        {"stop all", [](Host& host) { host.StopAllRoutines(); }},
        {"object deactivated", [](Host& host) { host.sceneObject().SetActive(false); }},
    };
    for (const auto& c : cases) {
        Harness local;
        liveFrames = 0;
        // These flags are global; left over from the case before, they would make the checks pass
        // or fail wrongly.
        probeFreed = probeFreedDuringCall = false;
        auto& host = MakeHost();
        host.StartRoutine(UntilThatStopsItself(&host, c.stop));
        local.Step(2);
        EXPECT_FALSE(probeFreedDuringCall) << c.how;
        // Keeping the captures for the call must not keep them for good: two steps later they are
        // gone.
        EXPECT_TRUE(probeFreed) << c.how;
        EXPECT_EQ(liveFrames, 0) << c.how;
        EXPECT_EQ(local.world().RoutineCount(), 0) << c.how;
    }
}

TEST(RoutineTeardown, WorldEndingMidWaitFreesEveryFrame) {
    liveFrames = 0;
    {
        // ticks and endFrame are declared after h and so are gone before it ends. Teardown may
        // destroy the waiting frames but not resume them, or they would write through dead
        // pointers.
        Harness h;
        auto& host = SceneObject::Create("Host").AddComponent<Host>();
        int ticks = 0;
        host.StartRoutine(NestedTicker(&ticks));
        int64_t endFrame = 0;
        // 100 s is 6000 frames, so this wait is far from over when the world ends two frames
        // later.
        host.StartRoutine(WaitThenNote(WaitSeconds{100}, &endFrame));
        h.Step(2);
        // Three frames: NestedTicker, the Ticker it awaits, and WaitThenNote.
        EXPECT_EQ(liveFrames, 3);
    }
    EXPECT_EQ(liveFrames, 0);
}

}  // namespace
