#include "engine/assert.h"

#include <cstdio>
#include <cstdlib>

#include "engine/log.h"

void EngineAssert::Failed(const char* condition, const char* reason, const char* file, int line) {
    Log::Error("Assert failed: {} ({}) at {}:{}", reason, condition, file, line);
#ifndef NDEBUG
    // Said on the console too, which may be off, so the reason is never lost with the program.
    std::fprintf(stderr, "Assert failed: %s (%s) at %s:%d\n", reason, condition, file, line);
    std::abort();
#endif
}
