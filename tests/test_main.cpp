// The test binary's main: the console log stays off (tests read log lines through
// ScopedLogCapture), and a test fails when it logs an error it did not expect, that is, one no
// capture sink's query of the test matched.
#include <gtest/gtest.h>

#include "engine/log.h"

namespace {
class UnexpectedErrors : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { Log::TakeUnreadErrors(); }
    void OnTestEnd(const testing::TestInfo&) override {
        for (const std::string& line : Log::TakeUnreadErrors())
            ADD_FAILURE() << "an error was logged that the test did not expect: " << line
                          << "\n(expect it: ScopedLogCapture log; ...; EXPECT_TRUE(log->Contains(\"...\", LogLevel::Error)))";
    }
};
}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    Log::SetConsole(false);
    Log::TrackUnreadErrors(true);
    testing::UnitTest::GetInstance()->listeners().Append(new UnexpectedErrors);
    return RUN_ALL_TESTS();
}
