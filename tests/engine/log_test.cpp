// The engine log: placeholders, levels, the file sink, the capture sink, the record of errors no
// test has read, and the engine assert.
#include "engine/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "engine/assert.h"
#include "tests/support/process.h"

namespace {

TEST(EngineLog, LinesReachEverySinkWithTheirLevel) {
    testing_support::TempDir dir;
    auto file = std::make_shared<FileLogSink>(dir / "game.log");
    ASSERT_TRUE(file->IsOpen());
    Log::AddSink(file);
    ScopedLogCapture log;
    Log::Info("Loading {} of {}", 1, "three");
    Log::Warning("Saving");
    Log::Error("LevelComplete {}", 2.5);
    Log::RemoveSink(file);
    Log::Info("after removal");
    EXPECT_TRUE(log->Contains("Loading 1 of three", LogLevel::Info));
    EXPECT_TRUE(log->Contains("Saving", LogLevel::Warning));
    EXPECT_TRUE(log->Contains("LevelComplete 2.5", LogLevel::Error));
    EXPECT_FALSE(log->Contains("Saving", LogLevel::Error));
    EXPECT_EQ(log->Count("after removal"), 1);
    file.reset();
    // Each line in the file carries its local date and time to the millisecond.
    const std::string stamp = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )";
    EXPECT_TRUE(std::regex_match(testing_support::ReadFile(dir / "game.log"),
                                 std::regex(stamp + R"(\[info\] Loading 1 of three\n)" + stamp + R"(\[warning\] Saving\n)" + stamp +
                                            R"(\[error\] LevelComplete 2\.5\n)")))
        << testing_support::ReadFile(dir / "game.log");
}

// The log moves aside at its limit, on opening and while running, and keeps one older file.
TEST(EngineLog, FileRotatesAtItsSizeLimit) {
    testing_support::TempDir dir;
    const std::string path = dir / "game.log";
    {
        std::ofstream old(path);
        old << std::string(300, 'x') << "\n";
    }
    auto file = std::make_shared<FileLogSink>(path, 200);
    EXPECT_EQ(testing_support::ReadFile(path + ".1").size(), 301u) << "a full log is moved aside when opened";
    for (int i = 0; i < 6; ++i) file->Write(LogLevel::Info, "line " + std::to_string(i) + std::string(20, '-'));
    file.reset();
    std::string current = testing_support::ReadFile(path), previous = testing_support::ReadFile(path + ".1");
    EXPECT_LE(current.size(), 200u + 60u);
    EXPECT_NE(current.find("line 5"), std::string::npos);
    EXPECT_NE(previous.find("line 0"), std::string::npos) << "the older file now holds the first lines";
    EXPECT_EQ(previous.find(std::string(300, 'x')), std::string::npos) << "only one older file is kept";
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
}

TEST(EngineLog, CaptureEndsWithItsScope) {
    auto outer = std::make_unique<ScopedLogCapture>();
    {
        ScopedLogCapture inner;
        Log::Info("both");
        EXPECT_EQ(inner->Count("both"), 1);
    }
    Log::Info("outer only");
    EXPECT_EQ((*outer)->Count("both"), 1);
    EXPECT_EQ((*outer)->Count("outer only"), 1);
    (*outer)->Clear();
    EXPECT_TRUE((*outer)->Entries().empty());
}

// The test binary fails a test on the errors it leaves unread; a query that matches one reads it.
TEST(EngineLog, AnErrorIsUnreadUntilACaptureQueryMatchesIt) {
    ScopedLogCapture log;
    Log::Error("Sprite: \"a.svg\" is missing");
    Log::Error("Sprite: \"b.svg\" is missing");
    Log::Error("Sprite: \"b.svg\" is missing");
    Log::Warning("only a warning");
    EXPECT_TRUE(log->Contains("b.svg", LogLevel::Error));
    EXPECT_FALSE(log->Contains("a.svg", LogLevel::Warning));  // a query at another level reads nothing
    EXPECT_EQ(Log::TakeUnreadErrors(), std::vector<std::string>{"Sprite: \"a.svg\" is missing"});
    EXPECT_TRUE(Log::TakeUnreadErrors().empty());
}

TEST(EngineAssert, ADebugBuildStopsAReleaseBuildLogsAndGoesOn) {
    ScopedLogCapture log;
    [[maybe_unused]] bool carriedOn = false;
    EXPECT_DEBUG_DEATH(
        {
            ENGINE_ASSERT(1 + 1 == 3, "arithmetic broke");
            carriedOn = true;
        },
        "Assert failed: arithmetic broke \\(1 \\+ 1 == 3\\)");
#ifdef NDEBUG
    EXPECT_TRUE(carriedOn);
    EXPECT_TRUE(log->Contains("Assert failed: arithmetic broke (1 + 1 == 3) at ", LogLevel::Error));
#endif
    ENGINE_ASSERT(2 + 2 == 4, "never said");
    EXPECT_FALSE(log->Contains("never said"));
}

}  // namespace
