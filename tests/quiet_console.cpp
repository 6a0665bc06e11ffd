// The test binary keeps the console log off; tests read log lines through ScopedLogCapture.
#include "engine/log.h"

namespace {
[[maybe_unused]] const bool quiet = [] {
    Log::SetConsole(false);
    return true;
}();
}  // namespace
