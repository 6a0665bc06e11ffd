#pragma once
// Where a test's pictures go: $KP_E2E_SHOTS/<run> when asked for (kept), otherwise a folder of
// this test process's own under the system's temporary directory, removed when it ends.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/process.h"

namespace testing_support {

// A fresh, empty folder named `run` for one run's pictures.
inline std::filesystem::path ShotsFolder(const std::string& run) {
    const char* asked = std::getenv("KP_E2E_SHOTS");
    static TempDir thisProcess;  // removed, pictures and all, when the process exits
    std::filesystem::path folder = (asked && *asked ? std::filesystem::path(asked) : thisProcess.path()) / run;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    return folder;
}

}  // namespace testing_support
