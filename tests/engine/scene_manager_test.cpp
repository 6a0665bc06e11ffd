// Scenes: switching at the end of the frame, background loads, persistent objects, unknown names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/harness.h"
#include "engine/log.h"
#include "engine/time.h"
#include "tests/engine/recorder.h"

using ::testing::ElementsAre;

namespace {

// Counts the frames it lives through, so a test can tell whether its routine kept running across
// scene loads.
class Ticker : public Component {
public:
    int ticks = 0;
    // The routine is static and reaches the counter only through the pointer, so the int must
    // outlive it; here it is a field of the component that runs it. It waits before the first
    // increment, so starting it adds nothing until a frame has passed.
    static Routine Count(int* ticks) {
        for (;;) {
            co_await NextFrame{};
            ++*ticks;
        }
    }
};

// Registers three scenes whose builders note their name in built and make one object, called
// "Scene Park Object" for "Scene Park", then loads the first. So each test begins with the street
// active and one entry in built.
class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        // The names are string literals, so the pointer each builder captures stays valid after
        // the loop. The captured this does not outlast the test.
        for (const char* name : {"Scene Street", "Scene Park", "Scene Station"})
            SceneCatalogue::Register(name, [this, name] {
                built.push_back(name);
                SceneObject::Create(std::string(name) + " Object");
            });
        ASSERT_TRUE(h.LoadScene("Scene Street"));
    }
    Harness h;
    Journal built;
};

TEST_F(Scenes, LoadSceneSwitchesAtTheEndOfTheFrame) {
    // A weak handle, because the object is freed by the switch and a plain pointer could not be
    // asked whether it is gone.
    Ref<SceneObject> street(SceneObject::Find("Scene Street Object"));
    ASSERT_TRUE(SceneManager::LoadScene("Scene Park"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Scene Street");
    EXPECT_TRUE(street);
    h.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Scene Park");
    EXPECT_FALSE(street);
    EXPECT_NE(SceneObject::Find("Scene Park Object"), nullptr);
}

TEST_F(Scenes, PersistentObjectsAndTheirRoutinesSurviveLoads) {
    auto& keeper = SceneObject::Create("GameManager");
    SceneObject::Create("Child", keeper);
    auto& ticker = keeper.AddComponent<Ticker>();
    // Started before any frame has run, which is what lets the last check compare ticks with the
    // whole frame count.
    ticker.StartRoutine(Ticker::Count(&ticker.ticks));
    auto& parent = SceneObject::Create("Scene Holder");
    auto& nested = SceneObject::Create("Nested Keeper", parent);
    MarkPersistent(keeper);
    MarkPersistent(nested);  // moved to the root so it can outlive its old parent
    EXPECT_EQ(nested.transform.Parent(), nullptr);
    // The three ways to load run one after another, each finished before the next is asked for: a
    // plain load, a background load and a reload.
    SceneManager::LoadScene("Scene Park");
    h.Step();
    auto async = SceneManager::LoadSceneAsync("Scene Station");
    h.RunUntil([&] { return async->isDone; }, 2);
    SceneManager::ReloadActiveScene();
    h.Step();
    EXPECT_EQ(SceneObject::Find("GameManager"), &keeper);
    // The child was not marked itself; it stays because its parent is persistent.
    EXPECT_NE(keeper.transform.Find("Child"), nullptr);
    EXPECT_EQ(SceneObject::Find("Nested Keeper"), &nested);
    EXPECT_EQ(SceneObject::Find("Scene Holder"), nullptr);
    EXPECT_TRUE(keeper.IsPersistent());
    // One tick for each frame since zero. Had any of the three loads stopped or restarted the
    // routine, ticks would lag behind.
    EXPECT_EQ(ticker.ticks, Time::frameCount);
}

TEST_F(Scenes, ATimedDestroyOfAPersistentObjectOutlivesALoad) {
    Ref<SceneObject> keeper(SceneObject::Create("Short Lived"));
    MarkPersistent(*keeper);
    Destroy(*keeper, 0.5f);
    SceneManager::LoadScene("Scene Park");
    // The load takes effect within these 10 frames, about 0.17 s, so the object has outlived its
    // scene but not its delay. With 25 more it is 35 frames, about 0.58 s, past the 0.5 s.
    h.Step(10);
    EXPECT_TRUE(keeper);
    h.Step(25);
    EXPECT_FALSE(keeper);
}

TEST_F(Scenes, AsyncLoadReportsRisingProgressAndSwitchesWhenDone) {
    auto op = SceneManager::LoadSceneAsync("Scene Park");
    ASSERT_NE(op, nullptr);
    std::vector<float> progress;
    // The limit of 20 samples turns a load that never finishes into a failed check below instead
    // of an endless loop.
    while (!op->isDone && progress.size() < 20) {
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Scene Street");
        progress.push_back(op->progress);
        h.Step();
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Scene Park");
    // With fewer than two samples the loop below would compare nothing and pass.
    ASSERT_GE(progress.size(), 2u);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
}

TEST_F(Scenes, AsyncLoadHeldBackWaitsAtNinetyPercent) {
    auto op = SceneManager::LoadSceneAsync("Scene Park");
    op->allowSceneActivation = false;
    // As many frames as the test above allows a free load, so only the flag can be what holds this
    // one back.
    h.Step(20);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Scene Street");
    op->allowSceneActivation = true;
    h.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Scene Park");
}

TEST_F(Scenes, HigherPriorityAsyncLoadGoesFirst) {
    // Forgets the street that SetUp built, leaving just the two background loads in the order they
    // were built.
    built.clear();
    auto low = SceneManager::LoadSceneAsync("Scene Park", 0);
    auto high = SceneManager::LoadSceneAsync("Scene Station", 5);
    h.RunUntil([&] { return low->isDone && high->isDone; }, 5);
    EXPECT_THAT(built, ElementsAre("Scene Station", "Scene Park"));
    // The low priority load is built last and replaces the other's scene, so it ends as the active
    // one.
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Scene Park");
}

TEST_F(Scenes, ReloadBuildsTheActiveSceneAfresh) {
    Ref<SceneObject> before(SceneObject::Find("Scene Street Object"));
    ASSERT_TRUE(SceneManager::ReloadActiveScene());
    h.Step();
    EXPECT_FALSE(before);
    EXPECT_NE(SceneObject::Find("Scene Street Object"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Scene Street");
    // One entry from SetUp and one from the reload: the builder ran again rather than the old
    // objects being kept.
    EXPECT_THAT(built, ElementsAre("Scene Street", "Scene Street"));
}

TEST_F(Scenes, UnknownSceneNameIsLoggedAndChangesNothing) {
    ScopedLogCapture log;
    auto* object = SceneObject::Find("Scene Street Object");
    EXPECT_FALSE(SceneManager::LoadScene("Scene Nowhere"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Scene Nowhere"), nullptr);
    EXPECT_FALSE(h.LoadScene("Scene Nowhere"));
    h.Step(5);
    // Three refused calls, three log entries; the five frames in between add none, so no refused
    // load was left waiting.
    EXPECT_EQ(log->Count("Scene Nowhere"), 3);
    EXPECT_TRUE(log->Contains("Scene Nowhere", LogLevel::Error));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Scene Street");
    // The same address as before means the scene was not torn down and built again under the same
    // name.
    EXPECT_EQ(SceneObject::Find("Scene Street Object"), object);
    EXPECT_THAT(built, ElementsAre("Scene Street"));
}

// Loading at once from inside a frame would free what the frame is walking: it waits for the end.
class LoadsNow : public Component {
public:
    void Update() override {
        if (!asked) World::Get().LoadSceneNow("Scene Park");
        // Written after the call, so the component must still exist when LoadSceneNow returns. It
        // also keeps later frames from asking again.
        asked = true;
    }
    void LateUpdate() override { lateUpdates++; }
    bool asked = false;
    int lateUpdates = 0;
};

TEST_F(Scenes, LoadingAtOnceInsideAFrameWaitsForTheFrameEnd) {
    auto& obj = SceneObject::Create("Loader");
    // Without this the loader would go with the old scene, and reading its counter after the step
    // would touch a freed object.
    MarkPersistent(obj);
    auto& loader = obj.AddComponent<LoadsNow>();
    h.Step();
    // The request came in Update, yet LateUpdate of the same frame still ran; the switch followed
    // it.
    EXPECT_EQ(loader.lateUpdates, 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Scene Park");
}

}  // namespace
