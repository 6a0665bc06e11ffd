// Settings: read from a JSON file; a missing or malformed file keeps what was there.
#include "engine/settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/log.h"
#include "tests/support/process.h"

namespace {

// Settings are shared by the whole process, so each test saves them first and puts them back
// afterwards; otherwise a loaded test file would leak into whatever runs next.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override { saved = Settings::Json(); }
    void TearDown() override { Settings::SetJson(saved); }
    std::string Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the caller gets the path to load.
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    nlohmann::json saved;
    testing_support::TempDir dir;
};

TEST_F(SettingsFile, ReadsDottedPathsWithTypedDefaults) {
    ASSERT_TRUE(Settings::Load(Write("s.json", R"({"identifier": "com.x", "ads": {"interstitialId": "unit-1", "fill": 0.5,
                                                     "delayMs": 300, "enabled": true}})")));
    EXPECT_EQ(Settings::GetString("identifier"), "com.x");
    EXPECT_EQ(Settings::GetString("ads.interstitialId"), "unit-1");
    EXPECT_DOUBLE_EQ(Settings::GetDouble("ads.fill"), 0.5);
    EXPECT_EQ(Settings::GetInt("ads.delayMs"), 300);
    EXPECT_TRUE(Settings::GetBool("ads.enabled"));
    // Absent or of another type: the default.
    EXPECT_EQ(Settings::GetString("ads.missing", "none"), "none");
    EXPECT_EQ(Settings::GetString("ads.fill", "none"), "none");
    // "identifier" holds a string, so there is nothing below it to step into and the default comes
    // back.
    EXPECT_EQ(Settings::GetInt("identifier.deeper", 4), 4);
    // 0.5 is a number but not a whole one: the answer is the default 9, not 0 by rounding down.
    EXPECT_EQ(Settings::GetInt("ads.fill", 9), 9);
}

TEST_F(SettingsFile, BadFilesAreLoggedAndKeepThePreviousSettings) {
    // Gives the bad files something to spoil: after each failure this name must still be readable.
    ASSERT_TRUE(Settings::Load(Write("good.json", R"({"name": "Kestrel Police"})")));
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"missing file", dir / "absent.json"},
        {"not JSON", Write("bad.json", "{\"name\": ")},
        {"not an object", Write("array.json", "[1, 2, 3]")},
        {"empty", Write("empty.json", "")},
    };
    for (const auto& c : cases) {
        // A new capture for each row, so the error of one file cannot satisfy the check for the
        // next.
        ScopedLogCapture log;
        EXPECT_FALSE(Settings::Load(c.path)) << c.what;
        EXPECT_TRUE(log->Contains("Settings:", LogLevel::Error)) << c.what;
        EXPECT_EQ(Settings::GetString("name"), "Kestrel Police") << c.what;
    }
}

TEST_F(SettingsFile, TheShippedSettingsFileLoads) {
    Settings::LoadDefaultFile();
    EXPECT_FALSE(Settings::GetString("identifier").empty());
    EXPECT_FALSE(Settings::GetString("version").empty());
}

}  // namespace
