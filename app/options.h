#pragma once
// The program's command line.
#include <optional>
#include <string>
#include <vector>

struct Options {
    std::string dataDir;
    std::string settingsFile;
    std::string scene;
    std::string script;
    bool fullscreen = false;
    bool headless = false;
    bool offscreen = false;
    int windowWidth = 1280;
    int windowHeight = 720;
    bool windowGiven = false;  // --window was given: it wins over the size the game remembers
    long frames = -1;          // run forever
    std::optional<unsigned long long> seed;
    bool help = false;
    bool version = false;
};

// Answers the options, or an error message for an unknown or malformed option.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* UsageText();
