/*
 * Pins down how the preference wrappers behave against the key store that the harness owns. Tests
 * write raw values into the store behind a wrapper, read them through it, then look at the raw
 * store again to see what was written and when. Single values, lists and JSON objects are covered,
 * along with the warning logged for text that will not parse. Order matters throughout: a wrapper
 * reads its key at the first Value() call, so later changes to the store go unseen.
 */
#include "qzutils/qz_pref.h"

#include <gtest/gtest.h>

#include "engine/harness.h"

using namespace QZUtils::Preferences;

namespace {
struct Profile {
    std::string name = "cadet";
    int stars = 0;
};
// The members named here become the keys of the stored JSON, so the expected texts further down
// depend on this list.
QZ_RECORD(Profile, name, stars)

class QZPrefTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsole(false); }
    PreferenceStore& store() { return h.prefs(); }
    Harness h;
};

TEST_F(QZPrefTest, BooleansAreOneOrFalse) {
    store().SetInt("Mute", 2);
    // The key exists, so the default of true is not used; the stored 2 reads as false because only
    // 1 counts as true.
    QZPrefBool mute("Mute", true);
    EXPECT_FALSE(mute.Value());
    mute.SetValue(true);
    EXPECT_EQ(store().GetInt("Mute"), 1);
    EXPECT_TRUE(QZPrefBool::GetBool("Absent", true));
    QZPrefBool::SetBool("Flag", false);
    // The fallback 7 tells a stored 0 from a missing key: 7 here would mean that SetBool had
    // written nothing.
    EXPECT_EQ(store().GetInt("Flag", 7), 0);
}

TEST_F(QZPrefTest, SingleValuesLoadOnceAndWriteThrough) {
    store().SetInt("Count", 5);
    QZPrefInt count("Count", 1);
    count.SetValue(9);  // before any read: the write wins
    EXPECT_EQ(count.Value(), 9);
    EXPECT_EQ(store().GetInt("Count"), 9);

    QZPrefFloat volume("Volume", 0.5f);
    EXPECT_FLOAT_EQ(volume.Value(), 0.5f);  // absent: the default, nothing written
    EXPECT_FALSE(volume.HasKey());
    store().SetFloat("Volume", 0.9f);
    EXPECT_FLOAT_EQ(volume.Value(), 0.5f);  // read once, then kept in memory

    store().SetString("Name", "Kes");
    QZPrefString name("Name", "none");
    EXPECT_EQ(name.Value(), "Kes");
}

TEST_F(QZPrefTest, ConstructionLogsTheKeyAndDefault) {
    ScopedLogCapture log;
    QZPrefBool a("QZNotificationMute", false);
    QZPrefFloat b("Volume", 0.25f);
    EXPECT_TRUE(log->Contains("QZPrefBool: QZNotificationMute\nDefault:False"));
    EXPECT_TRUE(log->Contains("QZPrefFloat: Volume\nDefault:0.25"));
    EXPECT_EQ(store().KeyCount(), 0);  // nothing is written at construction
}

TEST_F(QZPrefTest, CleanListsLoadOnFirstReadAndAutosave) {
    store().SetString("QZNotificationIDs", "[3,7]");
    QZPrefListClean<int> saving("QZNotificationIDs", true);
    auto list = saving.Value();
    EXPECT_EQ(list->Items(), (std::vector<int>{3, 7}));
    // With autosave on, each change to the list rewrites the key without a call on the wrapper.
    // The manual list below keeps its change in memory until SaveData.
    list->Add(9);
    EXPECT_EQ(store().GetString("QZNotificationIDs"), "[3,7,9]");
    list->RemoveAt(0);
    EXPECT_EQ(store().GetString("QZNotificationIDs"), "[7,9]");

    store().SetString("Manual", "[1]");
    QZPrefListClean<int> manual("Manual", false);
    manual.Value()->Add(2);
    EXPECT_EQ(store().GetString("Manual"), "[1]");
    manual.SaveData();
    EXPECT_EQ(store().GetString("Manual"), "[1,2]");
}

TEST_F(QZPrefTest, ABadListIsLoggedAndReadsEmpty) {
    ScopedLogCapture log;
    store().SetString("Broken", "not json");
    QZPrefListClean<int> broken("Broken", true);
    EXPECT_EQ(broken.Value()->Count(), 0);
    EXPECT_TRUE(log->Contains("SetUpPref:\"Broken\" of type EventList<int> caught exception:\n", LogLevel::Warning));
    EXPECT_EQ(store().GetString("Broken"), "not json");  // stays until the next save
    broken.Value()->Add(4);
    EXPECT_EQ(store().GetString("Broken"), "[4]");

    QZPrefListDirty<std::string> empty("Nothing", false);
    EXPECT_EQ(empty.Value()->Count(), 0);
    store().SetString("Null", "null");
    QZPrefListDirty<int> null("Null", false);
    EXPECT_EQ(null.Value()->Count(), 0);
    // An absent key and the stored text null both give an empty list without an exception, so the
    // count stays at the one from "Broken".
    EXPECT_EQ(log->Count("caught exception"), 1);
}

TEST_F(QZPrefTest, WritingTheHeldListSavesNothing) {
    QZPrefListClean<int> ids("Ids", false);
    auto held = ids.Value();
    ScopedLogCapture log;
    // SetValue does nothing when handed the list it already holds. The capture opens after the
    // first read, so its zero entries concern this call alone.
    ids.SetValue(held);
    EXPECT_FALSE(ids.HasKey());
    EXPECT_EQ(log->Entries().size(), 0u);
    auto other = std::make_shared<QZUtils::EventList<int>>(std::vector<int>{5});
    ids.SetValue(other);
    EXPECT_EQ(store().GetString("Ids"), "[5]");
    EXPECT_TRUE(log->Contains("QZPrefList SaveData:Ids"));
}

TEST_F(QZPrefTest, ReplacedListsStopSavingAndNewOnesStart) {
    QZPrefListDirty<int> ids("Ids", true);
    auto first = ids.Value();
    auto second = std::make_shared<QZUtils::EventList<int>>();
    ids.SetValue(second);
    first->Add(1);
    // The "[]" was written when SetValue took the second list. The first list's Add(1) came later
    // and left it alone, so a replaced list has lost its link to the key.
    EXPECT_EQ(store().GetString("Ids"), "[]");
    second->Add(2);
    EXPECT_EQ(store().GetString("Ids"), "[2]");
}

TEST_F(QZPrefTest, ListWrappersCompareByTheirLists) {
    QZPrefListDirty<int> a("A", false), b("B", false);
    EXPECT_TRUE(QZPrefList<int>::Equals(nullptr, nullptr));
    EXPECT_FALSE(QZPrefList<int>::Equals(&a, nullptr));
    // Both keys are absent, yet the wrappers differ; they become equal once b holds the very list
    // that a holds.
    EXPECT_FALSE(a == b);
    b.SetValue(a.Value());
    EXPECT_TRUE(a == b);
}

TEST_F(QZPrefTest, ObjectsAreStoredAsJson) {
    QZPrefCClean<Profile> clean("Profile", Profile{"rookie", 1});
    EXPECT_EQ(clean.Value()->name, "rookie");
    clean.SetValue(std::make_shared<Profile>(Profile{"sergeant", 12}));
    EXPECT_EQ(store().GetString("Profile"), R"({"name":"sergeant","stars":12})");

    QZPrefCDirty<Profile> dirty("Profile", Profile{});
    EXPECT_EQ(dirty.Value()->stars, 12);
    auto held = dirty.Value();
    // A change made inside the held object is not noticed, and SetValue with the same pointer
    // skips the save. SaveData has to be called to store the 13.
    held->stars = 13;
    dirty.SetValue(held);  // the same object: nothing saved
    EXPECT_EQ(store().GetString("Profile"), R"({"name":"sergeant","stars":12})");
    dirty.SaveData();
    EXPECT_EQ(store().GetString("Profile"), R"({"name":"sergeant","stars":13})");

    ScopedLogCapture log;
    store().SetString("BadProfile", "[1,2");
    // The stored array is cut short and cannot be parsed, so the wrapper falls back to the default
    // given here.
    QZPrefCDirty<Profile> bad("BadProfile", Profile{"kept", 3});
    EXPECT_EQ(bad.Value()->name, "kept");
    EXPECT_TRUE(log->Contains("SetUpPref:\"BadProfile\" of type Profile caught exception:", LogLevel::Warning));
}

}  // namespace
