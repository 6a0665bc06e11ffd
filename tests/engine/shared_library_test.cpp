/*
 * Opens the C maths library and one that is not installed, and checks that a look-up fills a typed
 * function pointer or fails with a logged error.
 */
#include "engine/shared_library.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace {
TEST(SharedLibrary, FindsWhatALibraryHasAndSaysWhatIsMissing) {
    SharedLibrary maths("libm.so.6");
    ASSERT_TRUE(maths.Ok());
    double (*cosine)(double) = nullptr;
    // The pointer's type is the signature used for the call, so it has to match the real function.
    ASSERT_TRUE(maths.Find(cosine, "cos"));
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    {
        ScopedLogCapture log;
        void (*none)() = nullptr;
        EXPECT_FALSE(maths.Find(none, "kp_no_such_function"));
        EXPECT_EQ(none, nullptr);
        EXPECT_TRUE(log->Contains("Library: libm.so.6 has no kp_no_such_function", LogLevel::Error));
    }
    ScopedLogCapture log;
    SharedLibrary missing("libkp-not-installed.so.1");
    EXPECT_FALSE(missing.Ok());
    void (*f)() = nullptr;
    EXPECT_FALSE(missing.Find(f, "anything"));
    EXPECT_TRUE(log->Contains("Library: cannot open libkp-not-installed.so.1", LogLevel::Error));
}
}  // namespace
