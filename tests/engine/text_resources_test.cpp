// Text resources: files under assets/resources/, looked up by name without extension.
#include "engine/text_resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets.h"
#include "engine/log.h"
#include "tests/support/process.h"

namespace {

// Builds a small asset folder in a temporary directory and points the global asset root at it for
// one test. The old root is read before it is replaced and restored afterwards, since other tests
// share it.
class TextResourceFiles : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot = Assets::Root();
        std::filesystem::create_directories(dir.path() / "resources/Notifications");
        std::filesystem::create_directories(dir.path() / "resources/Folder Only");
        std::ofstream(dir / "resources/Keys.txt") << "AdmobAppId,ca-app-pub-0000\n";
        std::ofstream(dir / "resources/Notifications/Notifications.json") << R"({"Daily": ["Come back!"]})";
        // A real file just above the resources folder, so "../secret" fails because the name is
        // refused and not because nothing is there.
        std::ofstream(dir / "secret.txt") << "outside resources";
        Assets::SetRoot(dir.path().string());
    }
    void TearDown() override { Assets::SetRoot(oldRoot); }
    std::string oldRoot;
    testing_support::TempDir dir;
};

TEST_F(TextResourceFiles, FoundByNameWithoutExtension) {
    // Both a .txt and a .json file are found without naming the extension.
    EXPECT_EQ(TextResources::Load("Keys").value_or("<none>"), "AdmobAppId,ca-app-pub-0000\n");
    EXPECT_EQ(TextResources::Load("Notifications/Notifications").value_or("<none>"), R"({"Daily": ["Come back!"]})");
}

TEST_F(TextResourceFiles, MissingOrUnsafeNamesAnswerEmptyAndLog) {
    struct Case {
        const char* name;
        LogLevel level;
    };
    // A well-formed name with no file behind it is a warning; an empty name or one that points
    // outside the folder is an error.
    const Case cases[] = {
        {"Missing", LogLevel::Warning},       {"keys", LogLevel::Warning},  // exact names only
        {"Folder Only", LogLevel::Warning},                                 // a folder is not a resource
        {"Notifications", LogLevel::Warning}, {"../secret", LogLevel::Error}, {"/etc/passwd", LogLevel::Error}, {"", LogLevel::Error},
    };
    for (const auto& c : cases) {
        ScopedLogCapture log;
        EXPECT_FALSE(TextResources::Load(c.name).has_value()) << c.name;
        EXPECT_TRUE(log->Contains("TextResources:", c.level)) << c.name;
    }
}

}  // namespace
