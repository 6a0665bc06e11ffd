#pragma once
// Programmer errors: a broken promise between two pieces of our own code, never bad input from
// outside (that is logged and survived). A failed ENGINE_ASSERT logs the reason as an error and,
// in a debug build, stops the program on the spot; a release build carries on, and the code after
// the assert fails safe:
//     ENGINE_ASSERT(!world.IsStepping(), "bodies cannot be created during a physics step");
//     if (world.IsStepping()) return {};

namespace EngineAssert {
// Logs "Assert failed: <reason> (<condition>) at <file>:<line>"; aborts in a debug build.
void Failed(const char* condition, const char* reason, const char* file, int line);
}  // namespace EngineAssert

#define ENGINE_ASSERT(condition, reason)                                                    \
    do {                                                                                    \
        if (!(condition)) ::EngineAssert::Failed(#condition, (reason), __FILE__, __LINE__); \
    } while (false)
