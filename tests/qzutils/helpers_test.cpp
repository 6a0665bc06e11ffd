/*
 * Checks the small QZUtils helpers one by one, from curves and texts to child lists, change
 * events, pausing, singletons and pop-up activation. Tests that need scene objects build a Harness
 * first and call Step before checking that something was destroyed. The time scale, pause count,
 * quitting flag and pending activation are static state, so a test that changes one puts it back
 * before it ends. Log lines are read through a ScopedLogCapture, which has to be open before the
 * call that logs.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/harness.h"
#include "engine/log.h"
#include "engine/time.h"
#include "qzutils/event_list.h"
#include "qzutils/extensions.h"
#include "qzutils/generic.h"
#include "qzutils/object_activator.h"
#include "qzutils/pause_controller.h"
#include "qzutils/qz_maths.h"
#include "qzutils/singleton.h"
#include "qzutils/text_format.h"

using namespace QZUtils;
using namespace QZUtils::Extensions;

namespace {

TEST(QZMaths, SmootherStepAppliesTheCurveCountTimes) {
    EXPECT_FLOAT_EQ(QZMaths::SmootherStep(0, 1, 0.5f, 0), 0.5f);
    // The curve applied once to 0.25. Feeding this value in again must equal a count of 2, and the
    // range 0 to 10 then only scales the result.
    float once = QZMaths::SmootherStep(0.25f);
    EXPECT_FLOAT_EQ(QZMaths::SmootherStep(0, 10, 0.25f, 2), 10 * QZMaths::SmootherStep(once));
    EXPECT_FLOAT_EQ(QZMaths::SmootherStep(0, 10, 0.25f, 1), 10 * once);
    EXPECT_FLOAT_EQ(QZMaths::SmootherStep(2, 4, 1.0f), 4);
    EXPECT_EQ(QZMaths::SmootherStep(Vector3{0, 0, 0}, Vector3{2, 4, 6}, 0.5f), (Vector3{1, 2, 3}));
    // 2 to the power 3 is 8, which is cut to 1; 0.5 squared is 0.25 and passes unchanged.
    EXPECT_FLOAT_EQ(QZMaths::PowerClamp(2, 3), 1);
    EXPECT_FLOAT_EQ(QZMaths::PowerClamp(0.5f, 2), 0.25f);
    EXPECT_FLOAT_EQ(QZMaths::PowerClampMinus1(0.5f, 2), 0.75f);
    EXPECT_EQ(QZMaths::Abs(Vector2Int{-3, 4}), (Vector2Int{3, 4}));
}

TEST(Generic, TextsAndShortcuts) {
    struct Case {
        double seconds;
        const char* text;
    };
    // 3725 is 3600 + 120 + 5. Whole days drop out, so 86400 + 61 shows only the 61 seconds.
    // 59.9996 is rounded before it is split, so it carries into the minutes instead of showing 60
    // seconds.
    for (auto c : {Case{3725, "01h02m05s"}, Case{0, "00h00m00s"}, Case{86400 + 61, "00h01m01s"}, Case{59.9996, "00h01m00s"}})
        EXPECT_EQ(Generic::SecondsToTimeFormat(c.seconds), c.text) << c.seconds;
    // The raw string holds real backslashes, as JSON text escapes its slashes; each one before a
    // slash is removed.
    EXPECT_EQ(Generic::FixURL(R"(https:\/\/x.example\/a\/b)"), "https://x.example/a/b");
    EXPECT_EQ(Generic::Platform(), 0);
}

// Count closes the list and is not returned as a value, so a new channel has to stand before it.
enum class Channel { Daily, ThreeDaily, Monthly, Weekly, Count };

TEST(Generic, EnumValuesInDeclarationOrder) {
    EXPECT_EQ(Generic::GetEnumValues<Channel>(),
              (std::vector<Channel>{Channel::Daily, Channel::ThreeDaily, Channel::Monthly, Channel::Weekly}));
}

TEST(Generic, FrameTimeByMode) {
    Harness h;
    // At half speed the scaled and unscaled frame times differ; at 1 the last comparison below
    // could not tell them apart.
    Time::timeScale = 0.5f;
    h.Step();
    EXPECT_FLOAT_EQ(Generic::GetDT(0), Time::deltaTime);
    EXPECT_FLOAT_EQ(Generic::GetDT(1), Time::fixedDeltaTime);
    // Mode 0 reads the scaled time and 1 the fixed one; 7 shows that a number beyond those gives
    // the unscaled time.
    EXPECT_FLOAT_EQ(Generic::GetDT(7), Time::unscaledDeltaTime);
    EXPECT_NE(Generic::GetDT(0), Generic::GetDT(2));
    Time::timeScale = 1;
}

TEST(Generic, ChildrenLayersAndDestruction) {
    Harness h;
    Log::SetConsole(false);
    auto& parent = SceneObject::Create("Parent");
    auto& child = SceneObject::Create("Child", parent);
    auto& grandchild = SceneObject::Create("Grandchild", child);
    // Only direct children get the layer: the parent itself and the grandchild stay on 0.
    Generic::SetLayer(&parent.transform, 5);
    EXPECT_EQ(parent.layer(), 0);
    EXPECT_EQ(child.layer(), 5);
    EXPECT_EQ(grandchild.layer(), 0);
    ScopedLogCapture log;
    Generic::DestroyChildren(nullptr);
    EXPECT_TRUE(log->Contains("QZUtils:/ DestroyChildren [transform == null]", LogLevel::Warning));
    Generic::DestroyChildren(&parent.transform);
    // The checks wait for a step, so destruction may be left to the end of the frame. The
    // grandchild goes with the child that holds it.
    h.Step();
    EXPECT_EQ(parent.transform.ChildCount(), 0);
    EXPECT_EQ(SceneObject::Find("Grandchild"), nullptr);
}

TEST(ColorExtension, HexTexts) {
    Log::SetConsole(false);
    ScopedLogCapture log;
    // Eight digits end with alpha: hexadecimal 80 is 128, so alpha is 128/255. Six digits give
    // alpha 1.
    Color red = ColorExtension::Hex("FF000080");
    EXPECT_EQ(red, (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(ColorExtension::Hex("00ff00"), (Color{0, 1, 0, 1}));
    EXPECT_EQ(log->Entries().size(), 0u);
    // The leading # makes seven characters, which breaks two rules at once: the length and the
    // even count. Both are logged, and the answer is white.
    EXPECT_EQ(ColorExtension::Hex("#FF0000"), Color::White());
    EXPECT_TRUE(log->Contains("hex length: 7"));
    EXPECT_TRUE(log->Contains("hex % 2 == 1"));
    EXPECT_EQ(log->Entries().size(), 2u);
    EXPECT_EQ(ColorExtension::Hex("GG0000"), Color::White());  // not hexadecimal: white, not a crash
    // Each colour channel becomes 1 minus itself, so 0.25 turns into 0.75, while alpha stays at
    // 0.3. A second argument replaces alpha, as 0.5 does on the next line.
    EXPECT_EQ(ColorExtension::Inverse(Color{0.25f, 0.5f, 1, 0.3f}), (Color{0.75f, 0.5f, 0, 0.3f}));
    EXPECT_EQ(ColorExtension::Inverse(Color{0, 0, 0, 1}, 0.5f), (Color{1, 1, 1, 0.5f}));
}

TEST(IListExtension, ShuffleAndPick) {
    std::vector<int> one{42};
    // This copies the generator, so comparing it with the live one afterwards shows whether its
    // state moved.
    auto before = Random::Engine();
    IListExtension::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});
    EXPECT_TRUE(before == Random::Engine());  // no number drawn

    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    IListExtension::Shuffle(many);
    // The shuffled order is random, so a sorted copy is compared: no element may be lost or
    // doubled.
    auto sorted = many;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    std::vector<std::string> names{"a", "b"};
    std::set<std::string> picked;
    // If both names are equally likely, 40 picks miss one of them about once in 2^39 runs, so the
    // test does not depend on a seed.
    for (int i = 0; i < 40; ++i) picked.insert(IListExtension::GetRandom(names));
    EXPECT_EQ(picked, (std::set<std::string>{"a", "b"}));
    ScopedLogCapture log;
    // An empty list gives the default value of the element type, here 0, together with an error
    // line.
    EXPECT_EQ(IListExtension::GetRandom(std::vector<int>{}), 0);
    EXPECT_TRUE(log->Contains("GetRandom: the list is empty", LogLevel::Error));
    EXPECT_EQ(IListExtension::CreateArrayWithDefault(3, 7), (std::vector<int>{7, 7, 7}));
}

// Holds no data; what counts is that A and C have one and B does not.
struct Marker : Component {};

TEST(TransformExtension, ChildrenFromTheLast) {
    Harness h;
    auto& parent = SceneObject::Create("P");
    auto& a = SceneObject::Create("A", parent);
    auto& b = SceneObject::Create("B", parent);
    auto& c = SceneObject::Create("C", parent);
    b.SetActive(false);
    a.AddComponent<Marker>();
    c.AddComponent<Marker>();
    // The result runs from the last child to the first. With false the inactive B is included,
    // with true it is left out.
    EXPECT_EQ(TransformExtension::AllChildren(parent.transform, false),
              (std::vector<Transform*>{&c.transform, &b.transform, &a.transform}));
    EXPECT_EQ(TransformExtension::AllChildren(parent.transform, true), (std::vector<Transform*>{&c.transform, &a.transform}));
    EXPECT_EQ(TransformExtension::AllChildrenOfType<Marker>(parent.transform, false).size(), 2u);
    // Two children listed: the first two in child order are A and B, and only A has one.
    auto firstTwo = TransformExtension::AllChildrenOfType<Marker>(parent.transform, true);
    ASSERT_EQ(firstTwo.size(), 1u);
    EXPECT_EQ(&firstTwo[0]->sceneObject(), &a);
}

TEST(EventList, OnlyTheListedOperationsRaise) {
    EventList<int> list;
    int raised = 0;
    list.OnChangeEvent.Add([&] { ++raised; });
    list.Add(1);
    list.AddRange({2, 3, 4});
    list.Remove(2);
    list.RemoveAt(0);
    list.RemoveRange(0, 1);
    // One event per call, not per element: AddRange adds three numbers and raises once. The list
    // goes from 1,2,3,4 to 1,3,4, then 3,4, then 4.
    EXPECT_EQ(raised, 5);
    // Insert, assignment by index and Clear change the list silently, so a listener that mirrors
    // the list does not hear of them.
    list.Insert(0, 9);
    list[0] = 8;
    list.Clear();
    EXPECT_EQ(raised, 5);
    ScopedLogCapture log;
    list.RemoveAt(3);  // outside: logged, nothing raised
    list.RemoveRange(0, 2);
    EXPECT_EQ(raised, 5);
    EXPECT_TRUE(log->Contains("RemoveAt(3) outside a list of 0", LogLevel::Error));
    EXPECT_TRUE(log->Contains("RemoveRange(0, 2) outside a list of 0", LogLevel::Error));
    EXPECT_EQ(nlohmann::json(EventList<int>{3, 7, 12}).dump(), "[3,7,12]");
}

TEST(PauseController, CountsPausesAndSetsTheTimeScale) {
    Log::SetConsole(false);
    // The pause count is static, so the test starts by clearing whatever is there.
    PauseController::Reset();
    ScopedLogCapture log;
    // Unpausing with nothing paused would take the count to -1; that is logged and the count is
    // held at 0.
    PauseController::Pause(false);
    EXPECT_TRUE(log->Contains("pauses = -1"));
    EXPECT_EQ(PauseController::PauseCount(), 0);
    PauseController::Pause();
    PauseController::Pause();
    EXPECT_TRUE(PauseController::paused());
    EXPECT_EQ(Time::timeScale, 0);
    PauseController::SetTimeScale(0.5f);
    EXPECT_EQ(Time::timeScale, 0);  // stored for later while paused
    // Two pauses and one unpause leave a count of 1, so the game is still paused.
    PauseController::Unpause();
    EXPECT_TRUE(PauseController::paused());
    PauseController::Pause();
    // The count is 2 again here. Passing true clears all pauses at once, and only then does the
    // stored 0.5 take effect.
    PauseController::Unpause(true);
    EXPECT_FALSE(PauseController::paused());
    EXPECT_EQ(Time::timeScale, 0.5f);
    PauseController::Reset();
    PauseController::SetTime();
}

class Counter : public Singleton<Counter> {
public:
    // Counts how often the set-up hook ran on this instance; the kept one must show exactly 1.
    int setUps = 0;

protected:
    void Constructor() override { ++setUps; }
};

TEST(Singleton, TheFirstInstanceWins) {
    Harness h;
    Log::SetConsole(false);
    ScopedLogCapture log;
    auto& first = SceneObject::Create("Original");
    auto& kept = first.AddComponent<Counter>();
    // The instance that wins renames its object after the class, so "Original" is gone as a name.
    EXPECT_EQ(first.name(), "Counter");
    EXPECT_TRUE(log->Contains("Created Singleton: Counter"));
    auto& second = SceneObject::Create("Copy");
    second.AddComponent<Counter>();
    // The later copy loses its whole object, not just the component.
    h.Step();
    EXPECT_EQ(SceneObject::Find("Copy"), nullptr);
    EXPECT_EQ(Counter::Instance(), &kept);
    EXPECT_EQ(kept.setUps, 1);
    EXPECT_EQ(log->Count("Created Singleton"), 1);
}

TEST(Singleton, InstanceFindsOrMakesOne) {
    Harness h;
    Log::SetConsole(false);
    // This has to come before Instance(), which creates an object when it finds none.
    EXPECT_FALSE(Counter::InstanceExists());
    auto* made = Counter::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->sceneObject().name(), "Counter");
    EXPECT_EQ(Counter::Instance(), made);
    // After quitting, Instance answers null even though one was made, so callers must check for
    // null during shutdown.
    h.world().NotifyQuit();
    EXPECT_TRUE(Counter::Quitting());
    EXPECT_EQ(Counter::Instance(), nullptr);
    // The flag is static; left set, it would make Instance answer null in later tests.
    Counter::ResetQuitting();
}

TEST(Singleton, InactiveOnesAreFoundAndExtraCopiesGo) {
    Harness h;
    Log::SetConsole(false);
    auto& hidden = SceneObject::Create("Hidden");
    // Both objects are switched off before they get the component, so Instance has to look among
    // inactive ones.
    hidden.SetActive(false);
    auto& a = hidden.AddComponent<Counter>();
    auto& other = SceneObject::Create("Other");
    other.SetActive(false);
    other.AddComponent<Counter>();
    EXPECT_EQ(Counter::Instance(), &a);
    // The first instance is kept and stays inactive; the object of the other one is removed.
    h.Step();
    EXPECT_TRUE(hidden.activeSelf() == false);
    EXPECT_EQ(h.world().FindByName("Other"), nullptr);
}

class Panel : public PopUpActivator<Panel> {
public:
    int opened = 0;

protected:
    void Open() override {
        ++opened;
        // The override counts and then passes the call on, so the base class still does its own
        // opening.
        PopUpActivator<Panel>::Open();
    }
};

TEST(ObjectActivator, APendingActivationOpensTheNextInstance) {
    Harness h;
    Panel::ResetActivation();
    Panel::Activate(true);  // nobody to open, nothing remembered
    EXPECT_FALSE(Panel::IsActivationPending());
    // With no panel present, false leaves the request pending. The next panel created takes it,
    // which opens it once and clears the request.
    Panel::Activate(false);
    auto& panel = SceneObject::Create("Panel").AddComponent<Panel>();
    EXPECT_EQ(panel.opened, 1);
    EXPECT_FALSE(Panel::IsActivationPending());
    // Now a panel exists, so it opens at once and nothing is left waiting.
    Panel::Activate();
    EXPECT_EQ(panel.opened, 2);
    Destroy(panel.sceneObject());
    h.Step();
    Panel::Activate(true);  // the destroyed panel is no longer called
    Panel::ResetActivation();
}

TEST(TextFormat, NumberedPlaceholders) {
    EXPECT_EQ(FormatText("data @\"{0}\" size: {1:N2}{2}", "u", 1.5, "KB"), "data @\"u\" size: 1.50KB");
    // N2 groups thousands and rounds to two decimals.
    EXPECT_EQ(FormatText("{0:N2}", 1234567.891), "1,234,567.89");
    EXPECT_EQ(FormatText("{1:0.00}s {0}", true, 0.126), "0.13s True");
    // Doubled braces stand for single ones. {5} has no argument and {x} is no number, so both stay
    // as written.
    EXPECT_EQ(FormatText("{{literal}} {5} {x}", 1), "{literal} {5} {x}");
}

}  // namespace
