// kestrel-police: the command line, then a headless or windowed run of the game.
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run.h"
#include "engine/application.h"

int main(int argc, char** argv) {
    // Line by line even into a pipe or a file, so a log reader sees each line as it happens.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "kestrel-police: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (options->help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("%s %s\n", Application::productName().c_str(), Application::version().c_str());
        return 0;
    }
    return RunGame(*options);
}
