#pragma once
// A private X server for window tests: Xvfb picks a free display itself (-displayfd), so tests
// running side by side never share one.
#include <unistd.h>

#include <string>

#include "tests/support/process.h"

namespace testing_support {

class Xvfb {
public:
    explicit Xvfb(const std::string& screen = "1280x720x24") {
        if (access("/usr/bin/Xvfb", X_OK) != 0) return;
        int out = -1;
        pid = SpawnPiped("/usr/bin/Xvfb", {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"}, out);
        std::string number;
        if (pid > 0 && ReadLine(out, number) && !number.empty()) display = ":" + number;
        if (out >= 0) close(out);
    }
    ~Xvfb() { StopProgram(pid); }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // ":N", or empty when no server could start (Xvfb missing).
    const std::string& Display() const { return display; }

private:
    int pid = -1;
    std::string display;
};

}  // namespace testing_support
