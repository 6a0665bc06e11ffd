// The engine log: placeholders, levels, the file sink and the capture sink.
#include "engine/log.h"

#include <gtest/gtest.h>

#include <memory>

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
    EXPECT_EQ(testing_support::ReadFile(dir / "game.log"), "[info] Loading 1 of three\n[warning] Saving\n[error] LevelComplete 2.5\n");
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

}  // namespace
