// The preference store: the same behaviour in memory and in SQLite, durability, damaged files.
#include "engine/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <ostream>

#include "engine/log.h"
#include "tests/support/process.h"

using testing_support::ReadFile;
using testing_support::TempDir;

namespace {

// One row of the shared suite: a name and a factory for the store under test. The fixture hands
// make the full path of a database file, which the SQLite kind opens and the memory kind ignores,
// so one test body runs against both.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<PreferenceStore>(const std::string& dir)> make;
};
// Printed by name: the default prints the object's bytes, pointers included, and ctest's test
// names would change with every build.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

// The store is declared after dir and so is destroyed before it: a SQLite store has closed its
// file by the time the folder object goes.
class PreferenceStoreBoth : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { store = GetParam().make(dir / "prefs.db"); }
    TempDir dir;
    std::unique_ptr<PreferenceStore> store;
};

TEST_P(PreferenceStoreBoth, ValuesAreReadableAtOnceWithTheirTypes) {
    store->SetInt("Current Stars", 42);
    store->SetFloat("Volume", 0.25f);
    store->SetString("Name", "Officer");
    EXPECT_EQ(store->GetInt("Current Stars"), 42);
    EXPECT_FLOAT_EQ(store->GetFloat("Volume"), 0.25f);
    EXPECT_EQ(store->GetString("Name"), "Officer");
    EXPECT_TRUE(store->HasKey("Volume"));
    EXPECT_FALSE(store->HasKey("Missing"));
    // A missing key answers the caller's default, not zero.
    EXPECT_EQ(store->GetInt("Missing", 7), 7);
    // A key read as another type answers the default.
    EXPECT_EQ(store->GetInt("Name", -1), -1);
    EXPECT_EQ(store->GetString("Current Stars", "none"), "none");
    // Setting a key replaces its type along with its value. The int 42 is not kept beside the
    // string, so GetInt below answers 0, the default when the caller names none.
    store->SetString("Current Stars", "changed type");
    EXPECT_EQ(store->GetString("Current Stars"), "changed type");
    EXPECT_EQ(store->GetInt("Current Stars"), 0);
}

TEST_P(PreferenceStoreBoth, DeleteKeyAndDeleteAll) {
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    // Saving first puts both keys in the database, so for the SQLite kind the deletes below act on
    // stored rows and not only on pending changes.
    EXPECT_TRUE(store->Save());
    store->DeleteKey("a");
    // Deleting an absent key must do nothing and leave "b" alone.
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);
    store->DeleteAll();
    EXPECT_EQ(store->KeyCount(), 0);
    // The store stays usable after DeleteAll. A count of 1 after the save shows that "a" and "b"
    // did not come back with it.
    store->SetInt("c", 3);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->KeyCount(), 1);
}

// The last lambda turns the kind's name into the end of the test name, for example
// Kinds/PreferenceStoreBoth.DeleteKeyAndDeleteAll/Sqlite. GoogleTest wants these names unique and
// made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PreferenceStoreBoth,
    ::testing::Values(StoreKind{"Memory", [](const std::string&) { return std::unique_ptr<PreferenceStore>(new MemoryPreferenceStore); }},
                      StoreKind{"Sqlite",
                                [](const std::string& path) { return std::unique_ptr<PreferenceStore>(new SqlitePreferenceStore(path)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// For tests that open the store themselves: they close it and open the same path again to see what
// really reached the disk.
class PreferenceStoreFile : public ::testing::Test {
protected:
    std::string Path() const { return dir / "progress.db"; }
    TempDir dir;
};

TEST_F(PreferenceStoreFile, SaveMakesValuesDurableAndUnsavedOnesAreLost) {
    {
        SqlitePreferenceStore store(Path());
        ASSERT_TRUE(store.IsOpen());
        store.SetInt("Current Stars", 12);
        store.SetFloat("Volume", 0.1f);
        store.SetString("Rank", "Sergeant");
        ASSERT_TRUE(store.Save());
        // Set after the last Save. The scope then destroys the store, which must not save by
        // itself, or "Unsaved" would turn up in the second store.
        store.SetInt("Unsaved", 1);
    }
    SqlitePreferenceStore store(Path());
    EXPECT_TRUE(store.MovedAsideTo().empty());
    EXPECT_EQ(store.GetInt("Current Stars"), 12);
    // 0.1 has no exact binary form, so a value that passed through text with too few digits would
    // differ here.
    EXPECT_EQ(store.GetFloat("Volume"), 0.1f);  // a float comes back bit for bit
    EXPECT_EQ(store.GetString("Rank"), "Sergeant");
    EXPECT_FALSE(store.HasKey("Unsaved"));
}

TEST_F(PreferenceStoreFile, DeletesReachTheFileOnSave) {
    {
        SqlitePreferenceStore store(Path());
        for (const char* k : {"a", "b", "c"}) store.SetInt(k, 1);
        ASSERT_TRUE(store.Save());
        // "a" is already in the file from the first save, so the second one has to remove its row;
        // merely not writing the key would leave it there.
        store.DeleteKey("a");
        ASSERT_TRUE(store.Save());
    }
    {
        SqlitePreferenceStore store(Path());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
        // DeleteAll and a later set go out in one Save. The old rows must go and "after" must
        // stay, so the order of the two calls has to survive until the write.
        store.DeleteAll();
        store.SetInt("after", 5);
        ASSERT_TRUE(store.Save());
    }
    SqlitePreferenceStore store(Path());
    EXPECT_EQ(store.KeyCount(), 1);
    EXPECT_EQ(store.GetInt("after"), 5);
}

TEST_F(PreferenceStoreFile, AwkwardKeysAndValuesAreStoredAsGiven) {
    // Keys and values go to SQLite as bound parameters: quotes and SQL cannot change the query.
    const std::pair<std::string, std::string> pairs[] = {
        {"Lvl1_Difficulty", "plain"},
        {"key with spaces", "value with spaces"},
        {"it's", "O'Brien"},
        {"\"double\"", "\"quoted\""},
        {"x'); DROP TABLE prefs; --", "'; DELETE FROM prefs; --"},
        {"Ünïcödé ★", "Straße"},
        {std::string("nul\0inside", 10), std::string("a\0b", 3)},
        {"", "empty key"},
        {"empty value", ""},
    };
    {
        // The two strings with a zero byte are built with explicit lengths, 10 and 3; without them
        // they would end at the zero, as "nul" and "a".
        SqlitePreferenceStore store(Path());
        for (auto& [k, v] : pairs) store.SetString(k, v);
        ASSERT_TRUE(store.Save());
    }
    SqlitePreferenceStore store(Path());
    EXPECT_EQ(store.KeyCount(), static_cast<int>(std::size(pairs)));
    // The default "<missing>" tells a stored empty string from a lost key: "empty value" must
    // answer "" and not the default.
    for (auto& [k, v] : pairs) EXPECT_EQ(store.GetString(k, "<missing>"), v) << k;
}

TEST_F(PreferenceStoreFile, SaveWithNothingChangedSucceeds) {
    SqlitePreferenceStore store(Path());
    EXPECT_TRUE(store.Save());
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.Save());
}

// A damaged store is moved aside under a dated name, logged, and a fresh store works.
TEST_F(PreferenceStoreFile, DamagedFileIsMovedAsideAndTheStoreStartsFresh) {
    // 400 values of 200 characters make at least 80,000 bytes, enough that halving the file or
    // overwriting pages in its middle hits real data. The store closes when the lambda returns, so
    // the damage is done to a closed file. A failed ASSERT leaves only the lambda, not the test.
    auto writeValid = [this] {
        SqlitePreferenceStore store(Path());
        for (int i = 0; i < 400; ++i) store.SetString("key " + std::to_string(i), std::string(200, 'x'));
        ASSERT_TRUE(store.Save());
    };
    struct Case {
        const char* what;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"garbage bytes",
         [this] {
             // The bytes come from a formula, 0, 138, 25 and so on, so the garbage is the same in
             // each run.
             std::ofstream out(Path(), std::ios::binary);
             for (int i = 0; i < 8192; ++i) out.put(static_cast<char>((i * 7919) % 251));
         }},
        {"not a database", [this] { std::ofstream(Path()) << "{\"Current Stars\": 12}\n"; }},
        {"truncated",
         [&] {
             writeValid();
             // The header still describes the full size, so the file ends before the pages it
             // promises.
             std::filesystem::resize_file(Path(), std::filesystem::file_size(Path()) / 2);
         }},
        {"header only",
         [&] {
             writeValid();
             // 100 bytes is exactly the length of SQLite's file header: the start looks right but
             // no page is complete.
             std::filesystem::resize_file(Path(), 100);
         }},
        {"pages overwritten",
         [&] {
             writeValid();
             // Opening for both in and out keeps the contents; out alone would empty the file
             // first.
             std::fstream f(Path(), std::ios::in | std::ios::out | std::ios::binary);
             // With pages of 4096 bytes this skips the first three and overwrites the next four,
             // bytes 12288 to 28671. The header stays intact, so looking at the header alone would
             // not find the damage.
             f.seekp(4096 * 3);
             for (int i = 0; i < 4096 * 4; ++i) f.put('\x5a');
         }},
    };
    for (const auto& c : cases) {
        // Clears what the case before left, its moved file included, so each case starts from an
        // empty folder.
        for (auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(entry.path());
        c.damage();
        // Read before the store opens, because opening moves the file away. The moved copy is
        // compared with these bytes below, so it must be kept exactly as found.
        std::string damagedBytes = ReadFile(Path());
        ScopedLogCapture log;
        SqlitePreferenceStore store(Path());
        EXPECT_TRUE(store.IsOpen()) << c.what;
        ASSERT_FALSE(store.MovedAsideTo().empty()) << c.what;
        // Only the front of the name is matched, since the rest depends on the day of the run.
        EXPECT_NE(store.MovedAsideTo().find("progress.db.damaged-2"), std::string::npos) << store.MovedAsideTo();
        EXPECT_EQ(ReadFile(store.MovedAsideTo()), damagedBytes) << c.what;
        EXPECT_TRUE(log->Contains("was damaged", LogLevel::Error)) << c.what;
        EXPECT_TRUE(log->Contains(Path(), LogLevel::Error)) << c.what << ": the errors name the file";
        EXPECT_EQ(store.KeyCount(), 0) << c.what;
        store.SetInt("fresh", 1);
        EXPECT_TRUE(store.Save()) << c.what;
        // Opened while the first store is still alive: the new file must be sound and its saved
        // value visible to a second connection.
        SqlitePreferenceStore again(Path());
        EXPECT_TRUE(again.MovedAsideTo().empty()) << c.what;
        EXPECT_EQ(again.GetInt("fresh"), 1) << c.what;
    }
}

// A healthy file that cannot be used now (another copy of the game holds it) is not damaged:
// it stays where it is, untouched, and is read again once it is free.
TEST_F(PreferenceStoreFile, LockedFileIsLeftAloneNotMovedAside) {
    {
        SqlitePreferenceStore store(Path());
        store.SetInt("Current Stars", 42);
        ASSERT_TRUE(store.Save());
    }
    // A plain SQLite connection plays the other program that holds the file.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(Path().c_str(), &other), SQLITE_OK);
    // In exclusive locking mode a connection keeps its lock after the transaction ends. BEGIN
    // EXCLUSIVE takes it, and COMMIT leaves it held until sqlite3_close.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        ScopedLogCapture log;
        SqlitePreferenceStore store(Path());
        EXPECT_TRUE(store.MovedAsideTo().empty());
        EXPECT_FALSE(store.IsOpen());
        EXPECT_TRUE(log->Contains("left as it is", LogLevel::Error));
        EXPECT_FALSE(log->Contains("was damaged", LogLevel::Error));
        EXPECT_TRUE(log->Contains(Path(), LogLevel::Error));
        // Without a database the store still accepts values in memory, but Save must report
        // failure and log how many keys are at stake, here 1.
        store.SetInt("Current Stars", 1);
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(log->Contains("no database open; 1 keys stay in memory only", LogLevel::Error));
    }
    // Closing lets go of the lock; the store opened below could not read the file before this.
    sqlite3_close(other);
    int files = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(dir.path())) ++files;
    SqlitePreferenceStore again(Path());
    EXPECT_TRUE(again.MovedAsideTo().empty());
    // 42 is the value from before the lock. The 1 set while the file was held went away with its
    // store.
    EXPECT_EQ(again.GetInt("Current Stars"), 42);
    EXPECT_LE(files, 3) << "only the file and its -wal and -shm";
}

TEST_F(PreferenceStoreFile, EmptyFileIsAFreshStore) {
    // Creates a file of zero bytes, which SQLite takes as an empty database and not as a damaged
    // one.
    std::ofstream(Path()).close();
    SqlitePreferenceStore store(Path());
    EXPECT_TRUE(store.IsOpen());
    EXPECT_TRUE(store.MovedAsideTo().empty());
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Save());
}

TEST_F(PreferenceStoreFile, MissingFolderIsCreated) {
    // Both folders are missing. SQLite creates a database file but not the folders above it, so
    // the store has to make them.
    SqlitePreferenceStore store(dir / "new/folder/progress.db");
    EXPECT_TRUE(store.IsOpen());
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Save());
}

}  // namespace

namespace {
// Numbers a file can hold but the game cannot: the nearest usable value, and an error naming the key.
TEST_F(PreferenceStoreFile, HostileNumbersReadAsTheNearestUsableValue) {
    {
        // The first save creates the prefs table that the plain INSERT below needs.
        SqlitePreferenceStore store(Path());
        store.SetInt("placeholder", 0);
        ASSERT_TRUE(store.Save());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path().c_str(), &db), SQLITE_OK);
    // Written past the store, since SetInt and SetFloat cannot take such values. The second column
    // is 0 in the rows read with GetInt and 1 in the one read with GetFloat.
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES ('Current Stars', 0, 9223372036854775807), ('low', 0, -9223372036854775808),"
                           " ('nan', 1, NULL), ('huge', 1, 1e300), ('text as int', 0, 'abc')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_exec(db, "UPDATE prefs SET value = 0.0/0.0 WHERE key = 'nan'", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ScopedLogCapture log;
    SqlitePreferenceStore store(Path());
    // Keeping only the low 32 bits of 9223372036854775807 would give -1, so the value has to be
    // limited to the int range instead.
    EXPECT_EQ(store.GetInt("Current Stars"), 2147483647) << "not -1";
    // Written as a subtraction because 2147483648 does not fit an int, so the plain literal would
    // have a wider type.
    EXPECT_EQ(store.GetInt("low"), -2147483647 - 1);
    // 1e300 is far above the largest float, about 3.4e38, and must not become infinity.
    EXPECT_EQ(store.GetFloat("huge"), std::numeric_limits<float>::max());
    EXPECT_EQ(store.GetInt("text as int"), 0);
    EXPECT_TRUE(log->Contains("key \"Current Stars\" holds 9223372036854775807", LogLevel::Error));
    EXPECT_TRUE(log->Contains("key \"low\" holds", LogLevel::Error));
    EXPECT_TRUE(log->Contains("key \"huge\" holds", LogLevel::Error));
    // Values out of range are no damage to the file: it stays in place.
    EXPECT_TRUE(store.MovedAsideTo().empty());
}

// The data folder removed while the game runs: the next save makes it again with every value,
// not only those changed since.
TEST_F(PreferenceStoreFile, AFolderRemovedWhileRunningIsMadeAgainWithEverything) {
    const std::string path = dir / "data/progress.db";
    SqlitePreferenceStore store(path);
    store.SetInt("Current Stars", 7);
    store.SetString("ClothingName", "Cap");
    ASSERT_TRUE(store.Save());
    // The store is still open here. On POSIX systems an open file outlives its name, so a save
    // through the old connection could succeed and yet leave nothing in the folder.
    std::filesystem::remove_all(dir / "data");
    store.SetInt("currentEasyWins", 2);
    ScopedLogCapture log;
    // The loss is logged as an error, yet Save answers true, because the values did reach a new
    // file.
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(log->Contains("was removed while the game ran", LogLevel::Error));
    SqlitePreferenceStore again(path);
    EXPECT_EQ(again.GetInt("Current Stars"), 7);
    EXPECT_EQ(again.GetString("ClothingName"), "Cap");
    EXPECT_EQ(again.GetInt("currentEasyWins"), 2);
}
}  // namespace
